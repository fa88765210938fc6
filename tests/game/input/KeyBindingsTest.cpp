// The player's keys: a free key is taken, one another action has or one that does one thing
// always is refused and nothing changes, the choice is stored and steers at once, "Reset" brings
// the defaults back, and stored keys that cannot be are put right with one line each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "game/input/KeyBindings.h"
#include "tests/support/GameUITestKit.h"

namespace GameUITest {
namespace {

using Engine::EKey;
using Result = KeyBindings::EResult;

class KeyBindingsTest : public GameUITestBase {
protected:
    void SetUp() override {
        GameUITestBase::SetUp();
        KeyBindings::Instance().Initialize();
    }
    static glm::vec2 DirectionWhileHeld(EKey key) {
        Engine::Input::QueueKey(key, true);
        Frame();
        const glm::vec2 d = Engine::Input::VirtualDirection();
        Engine::Input::QueueKey(key, false);
        Frame();
        return d;
    }
};

TEST_F(KeyBindingsTest, RebindingTakesFreeKeysAndRefusesTakenAndFixedOnes) {
    KeyBindings& keys = KeyBindings::Instance();
    struct Case {
        const char* Name;
        EKeyAction Action;
        EKey Key;
        Result Expected;
        EKeyAction TakenBy;
    };
    const Case cases[] = {
        {"a free key", EKeyAction::SwimUp, EKey::I, Result::Bound, EKeyAction::Count},
        {"the key it has", EKeyAction::SwimUp, EKey::I, Result::Unchanged, EKeyAction::Count},
        {"another action's key", EKeyAction::Skill1, EKey::S, Result::Taken, EKeyAction::SwimDown},
        {"the default given up is free", EKeyAction::Pause, EKey::W, Result::Bound, EKeyAction::Count},
        {"the arrows always steer", EKeyAction::SwimLeft, EKey::Left, Result::Reserved, EKeyAction::Count},
        {"Esc goes back", EKeyAction::Pause, EKey::Escape, Result::Reserved, EKeyAction::Count},
        {"Enter presses buttons", EKeyAction::Skill2, EKey::Return, Result::Reserved, EKeyAction::Count},
        {"F11 is full screen", EKeyAction::Skill2, EKey::F11, Result::Reserved, EKeyAction::Count},
        {"a pad button", EKeyAction::Skill2, EKey::PadSouth, Result::Reserved, EKeyAction::Count},
        {"no key", EKeyAction::Skill2, EKey::None, Result::Reserved, EKeyAction::Count},
        {"Space is a key like any", EKeyAction::Skill2, EKey::Space, Result::Bound, EKeyAction::Count},
    };
    for (const Case& c : cases) {
        const EKey before = keys.Key(c.Action);
        const KeyBindings::Outcome out = keys.Rebind(c.Action, c.Key);
        EXPECT_EQ(out.Result, c.Expected) << c.Name;
        EXPECT_EQ(out.TakenBy, c.TakenBy) << c.Name;
        EXPECT_EQ(keys.Key(c.Action), c.Expected == Result::Bound ? c.Key : before) << c.Name;
    }
    EXPECT_EQ(Engine::Settings::GetString("key_bind_SwimUp"), "I");
    EXPECT_EQ(Engine::Settings::GetString("key_bind_Pause"), "W");
    EXPECT_EQ(Engine::Settings::GetString("key_bind_Skill2"), "Space");
    EXPECT_FALSE(Engine::Settings::HasKey("key_bind_Skill1"));  // refused: nothing stored

    // The new key steers at once, the old one no longer; the arrows always do.
    EXPECT_EQ(DirectionWhileHeld(EKey::I), glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(DirectionWhileHeld(EKey::W), glm::vec2(0.0f));
    EXPECT_EQ(DirectionWhileHeld(EKey::Up), glm::vec2(0.0f, 1.0f));

    // A new start reads the same keys back.
    keys.Initialize();
    EXPECT_EQ(keys.Key(EKeyAction::SwimUp), EKey::I);
    EXPECT_EQ(keys.Key(EKeyAction::Skill2), EKey::Space);

    keys.Reset();
    for (size_t i = 0; i < KeyBindings::ActionCount; ++i) {
        EXPECT_EQ(keys.Key(static_cast<EKeyAction>(i)), KeyBindings::Defaults[i]);
        EXPECT_FALSE(Engine::Settings::HasKey("key_bind_" + std::string(KeyBindings::ActionNames[i])));
    }
    EXPECT_EQ(DirectionWhileHeld(EKey::W), glm::vec2(0.0f, 1.0f));
}

// Keys swapped through a spare one (up on S, down on W) are a fine choice and read back as such.
TEST_F(KeyBindingsTest, SwappedKeysReadBack) {
    KeyBindings& keys = KeyBindings::Instance();
    ASSERT_EQ(keys.Rebind(EKeyAction::SwimDown, EKey::X).Result, Result::Bound);
    ASSERT_EQ(keys.Rebind(EKeyAction::SwimUp, EKey::S).Result, Result::Bound);
    ASSERT_EQ(keys.Rebind(EKeyAction::SwimDown, EKey::W).Result, Result::Bound);
    Engine::LogCapture log;
    keys.Initialize();
    EXPECT_EQ(keys.Key(EKeyAction::SwimUp), EKey::S);
    EXPECT_EQ(keys.Key(EKeyAction::SwimDown), EKey::W);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(KeyBindingsTest, StoredKeysThatCannotBeArePutRightWithOneLine) {
    Engine::Settings::SetString("key_bind_SwimUp", "Banana");
    Engine::Settings::SetString("key_bind_Skill1", "Escape");
    Engine::LogCapture log;
    KeyBindings& keys = KeyBindings::Instance();
    keys.Initialize();
    EXPECT_EQ(keys.Key(EKeyAction::SwimUp), EKey::W);
    EXPECT_EQ(keys.Key(EKeyAction::Skill1), EKey::Num1);
    EXPECT_FALSE(Engine::Settings::HasKey("key_bind_SwimUp"));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "key_bind_SwimUp holds \"Banana\", which is no key; using W",
                                "key_bind_Skill1 holds \"Escape\", which cannot be chosen; using 1"}));

    // Two actions on one key: one could never be used, so all go back to their defaults.
    Engine::Settings::SetString("key_bind_SwimLeft", "Q");
    Engine::Settings::SetString("key_bind_Pause", "Q");
    keys.Initialize();
    EXPECT_EQ(log.Errors().back(), "the stored keys give Q to two actions; every key is back to its default");
    EXPECT_EQ(keys.Key(EKeyAction::SwimLeft), EKey::A);
    EXPECT_EQ(keys.Key(EKeyAction::Pause), EKey::P);
    EXPECT_FALSE(Engine::Settings::HasKey("key_bind_Pause"));
    const size_t lines = log.Errors().size();
    keys.Initialize();  // nothing left to put right
    EXPECT_EQ(log.Errors().size(), lines);
}

}  // namespace
}  // namespace GameUITest
