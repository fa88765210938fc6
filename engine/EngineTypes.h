#pragma once
// One call that makes every engine class, enum and asset kind known to content: the core types
// first (the others name Engine.Component as their base), then render, animation, UI, physics and
// audio. Each module's own registration is safe to repeat, so calling this more than once, or after
// a module was registered on its own, changes nothing. It installs no subsystem.

namespace Engine {
void RegisterAllTypes();
}
