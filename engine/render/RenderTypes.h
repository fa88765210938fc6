#pragma once
// Registers the render module's components (Engine.Camera, Engine.SpriteRenderer,
// Engine.LineRenderer) and the "Sprite" asset kind. Call once at start-up, after the core types.

namespace Engine {
void RegisterRenderTypes();
}
