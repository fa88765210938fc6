/*
 * Gives the game a static interface to the single PhysicsWorld, which holds both the simulation
 * and the settings in force. Install loads the settings file once and adds a subsystem that steps
 * the world from the frame loop; queries and counts are forwarded to the same world. Setters for
 * gravity and layer pairs write into the world's own settings and then call ApplySettings, so both
 * steps are needed for a change to take effect. RegisterTypes stands apart and describes the
 * bodies and colliders, with their value ranges, to the type registry.
 */
#include "engine/physics/Physics2D.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

using PhysicsDetail::PhysicsWorld;

namespace {

// Holds no state of its own; it only ties the world to the frame loop's calls.
class PhysicsSubsystem final : public ISubsystem {
public:
    void FixedStep(float dt) override { PhysicsWorld::Instance().Step(dt); }
    // The frame's last call: colliders made anywhere in the frame, after its steps too, are in.
    void Render() override { PhysicsWorld::Instance().MakeRoomForNewColliders(); }
};

// The frame loop keeps this object's address, so it is a static that outlives any single call to
// Install.
PhysicsSubsystem& Subsystem() {
    static PhysicsSubsystem subsystem;
    return subsystem;
}

// The reset comes first so that names from earlier settings do not linger. A layer with an empty
// name keeps what the reset gave it.
void ApplyLayerNames(const PhysicsSettings& s) {
    Layers::Reset();
    for (int i = 0; i < Layers::Count; ++i)
        if (!s.LayerNames[static_cast<size_t>(i)].empty())
            Layers::SetName(i, s.LayerNames[static_cast<size_t>(i)]);
}

}  // namespace

// Only the first call loads the settings, so calling again keeps changes made from code since
// then. The subsystem is handed to the application on every call.
void Physics2D::Install() {
    static bool installed = false;
    PhysicsWorld::Instance();
    if (!installed) {
        installed = true;
        // The result is not checked: LoadSettings logs any problem and leaves usable settings in
        // place, so the installation goes on.
        LoadSettings("Settings/physics");
    }
    Application::AddSubsystem(&Subsystem());
}

void Physics2D::RegisterTypes() {
    // Content numbers that reach the simulation are kept to sizes it can work with: far past
    // these the broad phase loses all precision and the simulation stops on its own checks.
    constexpr double kMaxLength = 1.0e4;  // world units: offsets, radii, sizes, outline points
    // Each Range call bounds the property registered just before it: Mass may run from 0 to 10000,
    // while GravityScale may also be negative, from -10000 to 10000.
    constexpr double kMaxFactor = 1.0e4;  // mass, drag, gravity scale, friction, bounce
    // The numbers must equal the values of EBodyType2D, since the names are turned into the enum
    // through them.
    TypeRegistry::RegisterEnum<EBodyType2D>("Engine.EBodyType2D",
                                            {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
    TypeRegistry::Register<RigidBody2D, Component>("Engine.RigidBody2D")
        .Property("BodyType", &RigidBody2D::BodyType, &RigidBody2D::SetBodyType)
        .Property("Mass", &RigidBody2D::Mass, &RigidBody2D::SetMass)
        .Range(0.0, kMaxFactor)
        .Property("Drag", &RigidBody2D::Drag, &RigidBody2D::SetDrag)
        .Range(0.0, kMaxFactor)
        .Property("AngularDrag", &RigidBody2D::AngularDrag, &RigidBody2D::SetAngularDrag)
        .Range(0.0, kMaxFactor)
        .Property("GravityScale", &RigidBody2D::GravityScale, &RigidBody2D::SetGravityScale)
        .Range(-kMaxFactor, kMaxFactor)
        .Property("FreezeRotation", &RigidBody2D::FreezeRotation, &RigidBody2D::SetFreezeRotation)
        .Property("Simulated", &RigidBody2D::Simulated, &RigidBody2D::SetSimulated);
    // The three shapes below name this type as their base, so the shared properties are listed
    // only here.
    TypeRegistry::Register<Collider2D, Component>("Engine.Collider2D")
        .Property("IsTrigger", &Collider2D::IsTrigger, &Collider2D::SetIsTrigger)
        .Property("Offset", &Collider2D::Offset, &Collider2D::SetOffset)
        .Range(-kMaxLength, kMaxLength)
        .Property("Friction", &Collider2D::Friction, &Collider2D::SetFriction)
        .Range(0.0, kMaxFactor)
        .Property("Bounciness", &Collider2D::Bounciness, &Collider2D::SetBounciness)
        .Range(0.0, kMaxFactor);
    TypeRegistry::Register<CircleCollider2D, Collider2D>("Engine.CircleCollider2D")
        .Property("Radius", &CircleCollider2D::Radius, &CircleCollider2D::SetRadius)
        .Range(0.0, kMaxLength);
    TypeRegistry::Register<BoxCollider2D, Collider2D>("Engine.BoxCollider2D")
        .Property("Size", &BoxCollider2D::Size, &BoxCollider2D::SetSize)
        .Range(0.0, kMaxLength);
    TypeRegistry::Register<PolygonCollider2D, Collider2D>("Engine.PolygonCollider2D")
        .Property("Points", &PolygonCollider2D::GetPoints, &PolygonCollider2D::SetPoints)
        .Range(-kMaxLength, kMaxLength);
}

// False does not always mean defaults. A missing or unreadable file resets to them, but a file
// that parses with problems is still applied, with false returned to report the problems.
bool Physics2D::LoadSettings(std::string_view resourcePath) {
    PhysicsWorld& w = PhysicsWorld::Instance();
    const auto file = Resources::Resolve(resourcePath, {".json"});
    if (!file) {
        Log::Warning("Physics2D: no settings file '" + std::string(resourcePath) +
                     ".json'; every layer collides with every other");
        ResetSettings();
        return false;
    }
    std::error_code ec;
    // Log lines show the path relative to the resource root. The error code keeps a failure from
    // throwing, and the full path is then shown instead.
    std::filesystem::path shown = std::filesystem::relative(*file, Resources::Root(), ec);
    if (ec || shown.empty()) shown = *file;
    const auto text = Resources::LoadText(resourcePath, {".json"});
    if (!text) {
        Log::Error(shown.generic_string() + ": cannot be read; every layer collides with every other");
        ResetSettings();
        return false;
    }
    // Parsing fills a fresh object, so nothing from the settings in force before carries over.
    PhysicsSettings s;
    const int problems = PhysicsSettings::Parse(*text, shown.generic_string(), s);
    w.Settings() = s;
    ApplyLayerNames(s);
    // Takes no argument and works from the world's own copy, so the new settings must be stored
    // first.
    w.ApplySettings();
    return problems == 0;
}

// Also discards gravity, layer pairs and layer names changed since the settings were loaded.
void Physics2D::ResetSettings() {
    PhysicsWorld& w = PhysicsWorld::Instance();
    w.Settings() = PhysicsSettings::Defaults();
    ApplyLayerNames(w.Settings());
    w.ApplySettings();
}

// Refers to the world's live settings, so a reference held by the caller shows later changes.
const PhysicsSettings& Physics2D::Settings() { return PhysicsWorld::Instance().Settings(); }

bool Physics2D::GetLayerCollision(int layerA, int layerB) { return Settings().Collide(layerA, layerB); }

void Physics2D::SetLayerCollision(int layerA, int layerB, bool collide) {
    PhysicsWorld& w = PhysicsWorld::Instance();
    w.Settings().SetCollide(layerA, layerB, collide);
    w.ApplySettings();
}

bool Physics2D::QueriesHitTriggers() { return Settings().QueriesHitTriggers; }

void Physics2D::SetQueriesHitTriggers(bool hit) {
    // Only stored, with no ApplySettings call, unlike gravity and layer pairs: the flag concerns
    // queries, not the stepping.
    PhysicsWorld::Instance().Settings().QueriesHitTriggers = hit;
}

glm::vec2 Physics2D::Gravity() { return Settings().Gravity; }

void Physics2D::SetGravity(glm::vec2 gravity) {
    PhysicsWorld& w = PhysicsWorld::Instance();
    w.Settings().Gravity = gravity;
    w.ApplySettings();
}

// Unknown names are skipped without a log line, and an empty list gives 0, a mask with no layers.
// Names on layers 0 and 3 give 1 | 8 = 9.
int Physics2D::GetMask(std::initializer_list<std::string_view> layerNames) {
    uint32_t mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = Layers::NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    // Built unsigned so that layer 31 can be shifted in without signed overflow; such a mask comes
    // out as a negative int with the same bits.
    return static_cast<int>(mask);
}

namespace {
uint64_t raycasts = 0;  // main thread only, as every query
}  // namespace

int Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask,
                       RaycastHit2D* buffer, int capacity) {
    // Counted before the query runs, so a ray that hits nothing counts as well. OverlapCircle is
    // not counted.
    ++raycasts;
    return PhysicsWorld::Instance().Raycast(origin, direction, distance, layerMask, buffer, capacity);
}

int Physics2D::OverlapCircle(glm::vec2 center, float radius, int layerMask, Collider2D** buffer,
                             int capacity) {
    return PhysicsWorld::Instance().OverlapCircle(center, radius, layerMask, buffer, capacity);
}

// Steps the world by hand, in addition to any steps the frame loop takes through the subsystem.
void Physics2D::Simulate(float dt) { PhysicsWorld::Instance().Step(dt); }

// The total is never reset here, so the cost of one frame is the difference between two readings.
uint64_t Physics2D::RaycastCount() { return raycasts; }

int Physics2D::BodyCount() { return PhysicsWorld::Instance().BodyCount(); }

int Physics2D::ColliderCount() { return PhysicsWorld::Instance().ColliderCount(); }

}  // namespace Engine
