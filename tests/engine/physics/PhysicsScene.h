#pragma once
// Moved to tests/support; kept until every user includes the new path.
#include "tests/support/PhysicsScene.h"
