#pragma once

namespace GameLogic {

// The game's views; the view manager's own types come first.
void RegisterScreenTypes();

}  // namespace GameLogic
