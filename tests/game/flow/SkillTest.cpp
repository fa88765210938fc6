// Skills: the message sequence of a timed skill, requests for a running skill, two skills at
// once, the countdown standing still while play pauses, and the magnet's trigger across a level
// change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/Resources.h"
#include "game/core/Const.h"
#include "game/flow/LevelPool.h"
#include "game/flow/SkillManager.h"
#include "tests/support/UnitsFixture.h"

namespace UnitsTest {
namespace {

using Extend::Event::Callback;
using Extend::Event::MessageCenter;
using Extend::Event::MessageID;

// Every skill message as it arrives, stamped with the update it came in.
struct SkillLog {
    // Share is filled in only for PLAY_TIMER and Seconds only for CD and CD_TIMER; elsewhere they
    // stay 0.
    struct Msg {
        std::string Name;
        ESkillType Type;
        float Share = 0.0f;
        int32_t Seconds = 0;
        int Tick = 0;
    };
    std::vector<Msg> Msgs;
    // Advanced only by RunUntilOver. Messages caused by a press before it carry 0, and loops that
    // call the manager's Tick directly leave the stamp unchanged.
    int Tick = 0;

    void Play(ESkillType t) { Msgs.push_back({"PLAY", t, 0.0f, 0, Tick}); }
    void PlayTimer(ESkillType t, float f) { Msgs.push_back({"PLAY_TIMER", t, f, 0, Tick}); }
    void CD(ESkillType t, int32_t s) { Msgs.push_back({"CD", t, 0.0f, s, Tick}); }
    void CDTimer(ESkillType t, int32_t s) { Msgs.push_back({"CD_TIMER", t, 0.0f, s, Tick}); }
    void Active(ESkillType t) { Msgs.push_back({"ACTIVE", t, 0.0f, 0, Tick}); }

    // The callbacks are bound to this object, so it must stay at the same address for as long as
    // messages can reach it.
    void Join() {
        MessageCenter::AddListener(MessageID::UI_GAME_SKILL_PLAY,
                                   Callback<ESkillType>::Bind<&SkillLog::Play>(this));
        MessageCenter::AddListener(MessageID::UI_GAME_SKILL_PLAY_TIMER,
                                   Callback<ESkillType, float>::Bind<&SkillLog::PlayTimer>(this));
        MessageCenter::AddListener(MessageID::UI_GAME_SKILL_CD,
                                   Callback<ESkillType, int32_t>::Bind<&SkillLog::CD>(this));
        MessageCenter::AddListener(MessageID::UI_GAME_SKILL_CD_TIMER,
                                   Callback<ESkillType, int32_t>::Bind<&SkillLog::CDTimer>(this));
        MessageCenter::AddListener(MessageID::UI_GAME_SKILL_ACTIVE,
                                   Callback<ESkillType>::Bind<&SkillLog::Active>(this));
    }
    size_t Count(const std::string& name, ESkillType type) const {
        size_t n = 0;
        // The && binds tighter than the ?:, so 1 is added only when both name and type match.
        for (const Msg& m : Msgs) n += m.Name == name && m.Type == type ? 1 : 0;
        return n;
    }
    // The result points into Msgs and may dangle after the next message is added, so copy what is
    // needed before running on. It is null if no such message came.
    const Msg* Last(const std::string& name) const {
        // Tests before it decrements: three messages are visited as 2, 1, 0, and an empty list is
        // not entered, so the unsigned index does no harm.
        for (size_t i = Msgs.size(); i-- > 0;)
            if (Msgs[i].Name == name) return &Msgs[i];
        return nullptr;
    }
};

// Gives a test a started level with one skill manager and the two objects the skills act on, both
// put into a known state first.
class SkillTest : public UnitsFixture {
protected:
    void SetUp() override {
        UnitsFixture::SetUp();
        Engine::RegisterAllTypes();
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        LevelPool::Instance().Initialize();
        BuildLevel();
        trigger = player->GetTransform().Find("EatTrigger");
        // Uneven on purpose for the checks: the magnet sets a uniform scale, so a restore that
        // loses the separate z of 1 would show.
        trigger->SetLocalScale({1.5f, 1.5f, 1.0f});
        speedFx = Engine::SceneObject::Create("SpeedUp", &player->GetTransform());
        // Off at the start, so finding it active later shows that the skill switched it on.
        speedFx->SetActive(false);
        skills = Engine::SceneObject::Create("Skills")->AddComponent<SkillManager>();
        InitLevel();
        StartLevel();
        // Joined last, so that nothing sent while the level is set up ends up in the log.
        log.Join();
    }

    // Updates of `dt` until the skill manager holds no command of `type` (at most `limit`).
    int RunUntilOver(ESkillType type, float dt, int limit = 100000) {
        int n = 0;
        while (skills->IsRunning(type) && n < limit) {
            // Stamped before the update, so messages sent during the first update carry 1 and 0 is
            // left for the press. The count restarts with each call.
            log.Tick = ++n;
            skills->Tick(dt);
        }
        return n;
    }

    Engine::Transform* trigger = nullptr;
    Engine::SceneObject* speedFx = nullptr;
    SkillManager* skills = nullptr;
    SkillLog log;
};

// Grouped runs of one message name: how many, from which update to which.
struct MsgRun {
    std::string Name;
    size_t Count;
    // The span can hold more updates than Count, since a message need not come in all of them.
    int FirstTick;
    int LastTick;
};

// A new run starts whenever the name differs from the one before, so a name that returns later
// gets a second entry. The skill type is not looked at, so the result is meaningful only while a
// single skill is sending.
std::vector<MsgRun> Runs(const std::vector<SkillLog::Msg>& msgs) {
    std::vector<MsgRun> runs;
    for (const auto& m : msgs) {
        if (runs.empty() || runs.back().Name != m.Name)
            runs.push_back({m.Name, 1, m.Tick, m.Tick});
        else {
            ++runs.back().Count;
            runs.back().LastTick = m.Tick;
        }
    }
    return runs;
}

TEST_F(SkillTest, TimedSkillSendsItsPhasesInOrderAndLeavesInTheFrameItEnds) {
    // The magnet: 15 s active, 60 s cool-down. Quarter-second updates add up exactly.
    skills->PlaySkill(ESkillType::Magnet);
    // A quarter is exact in binary floating point, so no rounding shifts a phase by an update.
    const int updates = RunUntilOver(ESkillType::Magnet, 0.25f);
    EXPECT_EQ(updates, 300);  // 60 active + 240 cooling; over and gone in the last one
    EXPECT_TRUE(skills->ActiveSkills().empty());

    // Active: 15 / 0.25 = 60 updates. Cooling: 60 / 0.25 = 240 more, ending at 300. The whole
    // second is sent when it changes: at update 61 there are 59.75 s left, giving 59, and at
    // update 297 there are 0.75 s left, giving 0. That is one message in four updates, 60 in all.
    const std::vector<MsgRun> expected = {
        {"PLAY", 1, 0, 0},          // at the press
        {"PLAY_TIMER", 60, 1, 60},  // every update while active
        {"CD", 1, 60, 60},          // in the update that used the active time up
        {"CD_TIMER", 60, 61, 297},  // 59 ... 0, the first on the next update
        {"ACTIVE", 1, 300, 300},
    };
    const std::vector<MsgRun> runs = Runs(log.Msgs);
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].Name, expected[i].Name);
        EXPECT_EQ(runs[i].Count, expected[i].Count) << expected[i].Name;
        EXPECT_EQ(runs[i].FirstTick, expected[i].FirstTick) << expected[i].Name;
        EXPECT_EQ(runs[i].LastTick, expected[i].LastTick) << expected[i].Name;
    }

    // Starts at a full share, so the first timer message already has to be below 1, and later ones
    // must keep falling.
    float lastShare = 1.0f;
    // Counts down along with the messages, so a skipped or repeated second fails at once; ending
    // at -1 proves that 0 was reached.
    int32_t nextSecond = 59;
    for (const auto& m : log.Msgs) {
        EXPECT_EQ(m.Type, ESkillType::Magnet);
        if (m.Name == "PLAY_TIMER") {
            EXPECT_LT(m.Share, lastShare);
            lastShare = m.Share;
        } else if (m.Name == "CD") {
            EXPECT_EQ(m.Seconds, 60);
        } else if (m.Name == "CD_TIMER") {
            EXPECT_EQ(m.Seconds, nextSecond--);
        }
    }
    // Message 0 is the press, so message 1 is the first timer, sent after one quarter second of
    // the 15 was used.
    EXPECT_NEAR(log.Msgs[1].Share, 14.75f / 15.0f, 1e-6f);  // just under 1
    EXPECT_NEAR(lastShare, 0.0f, 1e-6f);
    EXPECT_EQ(nextSecond, -1);
}

TEST_F(SkillTest, AtSixtyFramesASecondEveryCoolDownSecondIsSentOnceAndTheLastPlayTimerMayDipBelowZero) {
    skills->PlaySkill(ESkillType::Magnet);
    // 1/60 has no exact float value, so the sums drift and the active phase may end a frame early
    // or late.
    RunUntilOver(ESkillType::Magnet, 1.0f / 60.0f);
    const std::vector<MsgRun> runs = Runs(log.Msgs);
    // The indexes below rely on the order PLAY, PLAY_TIMER, CD, CD_TIMER, ACTIVE.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_NEAR(static_cast<double>(runs[1].Count), 900.0, 1.0);  // 15 s of frames
    EXPECT_EQ(runs[3].Count, 60u);
    EXPECT_EQ(runs[3].FirstTick, runs[2].FirstTick + 1);
    const SkillLog::Msg* lastPlay = nullptr;
    for (const auto& m : log.Msgs)
        if (m.Name == "PLAY_TIMER") lastPlay = &m;
    ASSERT_NE(lastPlay, nullptr);
    // One frame is (1/60) / 15 = 1/900 of the active time. The last message may miss zero by less
    // than that on either side, so a reader of the share has to cope with a slightly negative
    // value.
    EXPECT_LT(lastPlay->Share, 1.0f / 900.0f);
    EXPECT_GT(lastPlay->Share, -1.0f / 900.0f);
}

TEST_F(SkillTest, APressWhileTheSkillRunsOrCoolsDownIsDropped) {
    skills->PlaySkill(ESkillType::SpeedUp);
    skills->PlaySkill(ESkillType::SpeedUp);
    EXPECT_EQ(skills->ActiveSkills().size(), 1u);
    // 124 quarter-second updates make 31 s, one second past the 30 s the speed-up is active.
    for (int i = 0; i < 31 * 4; ++i) skills->Tick(0.25f);  // into the cool-down
    skills->PlaySkill(ESkillType::SpeedUp);
    EXPECT_EQ(skills->ActiveSkills().size(), 1u);
    EXPECT_EQ(log.Count("PLAY", ESkillType::SpeedUp), 1u);
    EXPECT_FLOAT_EQ(player->SpeedMultipler, 1.0f);  // the dropped press did not speed it up

    RunUntilOver(ESkillType::SpeedUp, 0.25f);  // 90 s after the first press it is ready again
    skills->PlaySkill(ESkillType::SpeedUp);
    EXPECT_EQ(log.Count("PLAY", ESkillType::SpeedUp), 2u);
    EXPECT_FLOAT_EQ(player->SpeedMultipler, 2.0f);
}

TEST_F(SkillTest, SpeedUpAndMagnetRunTogetherEachWithItsOwnMessagesAndUndoWhatTheyChanged) {
    // Taken before the press, as the trigger may already have children and only the added ring
    // matters.
    const size_t triggerChildren = trigger->ChildCount();
    skills->PlaySkill(ESkillType::SpeedUp);
    skills->PlaySkill(ESkillType::Magnet);
    ASSERT_EQ(skills->ActiveSkills().size(), 2u);
    EXPECT_FLOAT_EQ(player->SpeedMultipler, 2.0f);
    EXPECT_TRUE(speedFx->ActiveSelf());
    EXPECT_EQ(trigger->LocalScale(), glm::vec3(4.5f));  // uniform: x + 3
    ASSERT_EQ(trigger->ChildCount(), triggerChildren + 1);
    // The ring is expected as the last child, where a newly attached one goes.
    Engine::Transform* ring = trigger->GetChild(trigger->ChildCount() - 1);
    EXPECT_EQ(ring->LocalPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(ring->GetSceneObject().ActiveInHierarchy());

    for (int i = 0; i < 15 * 4; ++i) skills->Tick(0.25f);  // the magnet's active time is over
    EXPECT_EQ(trigger->LocalScale(), glm::vec3(1.5f, 1.5f, 1.0f));
    EXPECT_EQ(trigger->ChildCount(), triggerChildren);  // the ring went back to its pool
    // The speed-up still has 15 s to run, so the end of the magnet must undo only the magnet's own
    // changes.
    EXPECT_FLOAT_EQ(player->SpeedMultipler, 2.0f);
    EXPECT_EQ(log.Count("CD", ESkillType::Magnet), 1u);
    EXPECT_EQ(log.Count("CD", ESkillType::SpeedUp), 0u);

    for (int i = 0; i < 15 * 4; ++i) skills->Tick(0.25f);
    EXPECT_FLOAT_EQ(player->SpeedMultipler, 1.0f);
    EXPECT_FALSE(speedFx->ActiveSelf());
    // 30 s and 15 s in quarter-second updates give 120 and 60, so neither skill's timer ran on the
    // other's clock.
    EXPECT_EQ(log.Count("PLAY_TIMER", ESkillType::SpeedUp), 120u);
    EXPECT_EQ(log.Count("PLAY_TIMER", ESkillType::Magnet), 60u);
}

TEST_F(SkillTest, TheCountdownStandsStillWhilePlayIsPausedAndResumesWhereItStopped) {
    skills->PlaySkill(ESkillType::Magnet);
    Seconds(19.5f);  // 15 active, 4.5 into the cool-down
    const SkillLog::Msg* before = log.Last("CD_TIMER");
    ASSERT_NE(before, nullptr);
    // Copied out now, because the messages that follow can move the storage this pointer refers
    // to.
    const int32_t stoppedAt = before->Seconds;
    // 60 - 4.5 leaves 55.5 s, sent as 55.
    EXPECT_EQ(stoppedAt, 55);
    const size_t count = log.Msgs.size();

    GameManagerTestAccess::Set(true, true, true);  // the camera's zoom pauses play
    Seconds(3.0f);
    EXPECT_EQ(log.Msgs.size(), count);

    GameManagerTestAccess::Set(true, false, true);
    // Goes on from 55.5 s, so one more second crosses below 55 and has to bring a 54. Had the
    // three paused seconds counted, the number would be lower.
    Seconds(1.0f);
    ASSERT_GT(log.Msgs.size(), count);
    // The old message count is the index of the first message after the pause.
    EXPECT_EQ(log.Msgs[count].Name, "CD_TIMER");
    EXPECT_EQ(log.Msgs[count].Seconds, stoppedAt - 1);
}

TEST_F(SkillTest, AMagnetStartedJustBeforeAWinFinishesInTheNextLevelAndRestoresTheTrigger) {
    skills->PlaySkill(ESkillType::Magnet);
    Seconds(1.0f);
    container->UnInit();                             // the level is won and torn down
    GameManagerTestAccess::Set(true, false, false);  // the win view: play goes on, no eating
    Seconds(2.0f);
    EXPECT_EQ(trigger->LocalScale(), glm::vec3(4.5f));  // still counting
    InitLevel();                                        // the next level
    StartLevel();
    // The magnet has used 1 + 2 of its 15 s by now; 13 more take it past the end, so the undo
    // happens in a different level from the press.
    Seconds(13.0f);
    EXPECT_EQ(log.Count("CD", ESkillType::Magnet), 1u);
    // The size from before the press must come back, not the enlarged one that was in place when
    // this level began.
    EXPECT_EQ(trigger->LocalScale(), glm::vec3(1.5f, 1.5f, 1.0f));
}

TEST_F(SkillTest, UnknownSkillIsIgnoredAndTheGuiderStaysForTheRun) {
    // A value the manager has no skill for must leave the list of active skills empty.
    skills->PlaySkill(static_cast<ESkillType>(7));
    EXPECT_TRUE(skills->ActiveSkills().empty());
    skills->PlaySkill(ESkillType::Guider);
    skills->PlaySkill(ESkillType::Guider);
    ASSERT_EQ(skills->ActiveSkills().size(), 1u);
    // 250 s, far longer than the 90 s a speed-up takes from press to ready, so a guider with a
    // hidden time limit would be gone.
    for (int i = 0; i < 1000; ++i) skills->Tick(0.25f);
    ASSERT_EQ(skills->ActiveSkills().size(), 1u);
    // It never enters a timed phase, which is also why no skill message is expected, not even for
    // the press.
    EXPECT_EQ(skills->ActiveSkills()[0]->State, ESkillState::None);
    EXPECT_TRUE(log.Msgs.empty());
}

}  // namespace
}  // namespace UnitsTest
