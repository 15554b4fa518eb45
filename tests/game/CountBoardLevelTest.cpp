/*
 * Checks how BehaviorCountBoard decides a level and how the count displays write their text. The
 * fixture builds a 10-bot spawner and a board needing 5 exits, allowing 10 deaths, then runs one
 * frame so the board starts. Tests set the shared DeadCount and ExitedCount directly instead of
 * moving bots. The board decides only when EvaluateRequested or AlwaysEvaluate is set, and at most
 * once. A loss plays Trombone and shows LosePause. A win plays Cheer, shows WinPause and unlocks
 * the next level.
 */
#include "game/BehaviorCountBoard.h"
#include "game/BehaviorSpawner.h"
#include "game/CountBoardDisplay.h"
#include "game/ExitDisplay.h"
#include "graphics/Font.h"
#include "scene/Entity.h"
#include "scene/LevelProgress.h"
#include "scene/Scene.h"
#include "scene/SceneSystem.h"
#include "tests/common/LevelFixture.h"
#include "tests/common/TraceCapture.h"

#include <gtest/gtest.h>

namespace
{
// A level of ten bots, of which ExitMax must get out before DeadMax die.
class CountBoardLevelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        level.Add({{"Name", "Spawner"},
                   {"Components", {{{"Type", "BehaviorSpawner"}, {"MonkeySpawnCountMax", 10}}}}});
        board =
            level
                .Add({{"Name", "CountBoard"},
                      {"Components", {{{"Type", "BehaviorCountBoard"}, {"DeadMax", 10}, {"ExitMax", 5}}}}})
                ->GetComponent<BehaviorCountBoard>();
        // Without this first frame the board would not yet have taken the spawner's total or
        // cleared its counters.
        level.Frame();   // the board starts: counters reset, spawn total taken
    }

    // Sets the shared counters as if bots had died or got out.
    void Counts(int dead, int exited)
    {
        BehaviorCountBoard::DeadCount = dead;
        BehaviorCountBoard::ExitedCount = exited;
    }

    // 0 means no pause screen is shown.
    int PauseKind() const { return SceneSystem::GetInstance().PauseShown(); }

    LevelFixture level;
    BehaviorCountBoard* board = nullptr;
};
}   // namespace

TEST_F(CountBoardLevelTest, StartsFromZeroWithTheSpawnersTotal)
{
    EXPECT_EQ(BehaviorCountBoard::SpawnTotal, 10);
    EXPECT_EQ(BehaviorCountBoard::DeadMax, 10);
    EXPECT_EQ(BehaviorCountBoard::ExitMax, 5);
    EXPECT_EQ(BehaviorCountBoard::DeadCount, 0);
}

TEST_F(CountBoardLevelTest, DecidesNothingUntilAsked)
{
    // Deaths are at the limit, but with no request and AlwaysEvaluate off, the board never
    // decides.
    Counts(10, 0);
    for (int i = 0; i < 5; ++i)
        level.Frame();
    EXPECT_FALSE(board->Decided);
    EXPECT_EQ(PauseKind(), 0);
    EXPECT_TRUE(level.sounds.empty());
}

TEST_F(CountBoardLevelTest, ALossPlaysTheTromboneAndLaysTheLoseScreenOverTheLevelOnce)
{
    // Traced: 10 bots with 5 dead leave 5, which is no more than ExitMax 5, so the board loses
    // before any bot has left.
    Counts(5, 0);   // five left, and five must get out: not more than ExitMax
    BehaviorCountBoard::EvaluateRequested = true;
    TraceCapture trace;
    level.Frame();
    EXPECT_TRUE(board->Decided);
    // The request is one-shot: deciding clears it.
    EXPECT_FALSE(BehaviorCountBoard::EvaluateRequested) << "the request is used up";
    EXPECT_EQ(PauseKind(), SceneSystem::LosePause);
    ASSERT_EQ(level.sounds.size(), 1u);
    EXPECT_EQ(level.sounds[0].name, "Trombone");
    EXPECT_TRUE(trace.Contains("Scene marked as lost"));

    BehaviorCountBoard::EvaluateRequested = true;
    BehaviorCountBoard::ExitedCount = 5;
    level.Frame();
    // A second request, now with 5 exits, plays nothing more.
    EXPECT_EQ(level.sounds.size(), 1u) << "a decided board never decides again";
    // A loss unlocks nothing; only level 1 stays open.
    EXPECT_EQ(LevelCompleted, (std::vector<int>{1}));
}

TEST_F(CountBoardLevelTest, AWinCheersUnlocksTheNextLevelAndShowsTheWinScreen)
{
    // 4 dead leave 6, more than ExitMax, and 5 have left, so the exit goal is met.
    Counts(4, 5);
    BehaviorCountBoard::EvaluateRequested = true;
    TraceCapture trace;
    level.Frame();
    EXPECT_TRUE(board->Decided);
    ASSERT_EQ(level.sounds.size(), 1u);
    EXPECT_EQ(level.sounds[0].name, "Cheer");
    EXPECT_EQ(PauseKind(), SceneSystem::WinPause);
    EXPECT_EQ(LevelCompleted, (std::vector<int>{1, 2})) << "winning level 1 unlocks level 2";
    EXPECT_TRUE(trace.Contains("WIN CONDITION: Exit monkeys (5) reached max (5)")) << trace.All();
    EXPECT_TRUE(trace.Contains("Scene marked as won"));
}

TEST_F(CountBoardLevelTest, TheLastNeededExitIsStillALossWithoutMargin)
{
    // The exit goal is met, but 5 dead leave only 5, so the loss is found first. AlwaysEvaluate
    // stands in for a request here.
    Counts(5, 5);
    BehaviorCountBoard::AlwaysEvaluate = true;
    level.Frame();
    ASSERT_TRUE(board->Decided);
    EXPECT_EQ(PauseKind(), SceneSystem::LosePause);
    EXPECT_EQ(level.sounds.at(0).name, "Trombone");
}

TEST_F(CountBoardLevelTest, KeepsEvaluatingUntilDecidedButNotOnALeavingScene)
{
    BehaviorCountBoard::AlwaysEvaluate = true;
    Counts(1, 2);
    level.Frame();
    // 9 left and 2 out meets neither rule, so the board keeps waiting on later frames.
    EXPECT_FALSE(board->Decided) << "undecided counts: the board waits";

    Counts(1, 5);
    // Marking the scene complete holds off evaluation even though 5 exits would win.
    level.Scene().IsComplete = true;
    level.Frame();
    EXPECT_FALSE(board->Decided) << "a scene about to be left is not decided";

    level.Scene().IsComplete = false;
    level.Frame();
    EXPECT_TRUE(board->Decided);
}

TEST_F(CountBoardLevelTest, TheDisplaysShowBotsWalkingExitsNeededAndBotsLostNeverBelowZero)
{
    Entity* walking = level.Add(
        {{"Name", "Walking"}, {"Components", {{{"Type", "CountBoardDisplay"}}, {{"Type", "Font"}}}}});
    Entity* exits =
        level.Add({{"Name", "Exits"}, {"Components", {{{"Type", "ExitDisplay"}}, {{"Type", "Font"}}}}});
    Entity* lost =
        level.Add({{"Name", "Lost"}, {"Components", {{{"Type", "LostDisplay"}}, {{"Type", "Font"}}}}});
    level.Scene().Name = "Level 1";
    // Six bots have left the spawner so far; the walking count is worked out from this.
    level.Named("Spawner")[0]->GetComponent<BehaviorSpawner>()->SpawnCount = 6;

    struct Case
    {
        int dead, exited;
        const char* walking;
        const char* exits;
        const char* lost;   // of the 10 dead allowed, or the 5 that leave more than 5 to save
    };
    // Traced: walking is 6 − dead − exited, with a floor of 0 (6 − 1 − 2 = 3; 6 − 9 − 7 gives 0).
    // Exits still needed is 5 − exited, with a floor of 0. Lost is dead over a limit of 5, the
    // smaller of DeadMax 10 and 10 − 5.
    const Case cases[] = {
        {0, 0, ": 6\n\nLevel 1\n", "5", "0/5"},
        {1, 2, ": 3\n\nLevel 1\n", "3", "1/5"},
        {4, 2, ": 0\n\nLevel 1\n", "3", "4/5"},
        {9, 7, ": 0\n\nLevel 1\n", "0", "9/5"},   // more lost than released: still 0
    };
    for (const Case& c : cases)
    {
        Counts(c.dead, c.exited);
        level.Frame();
        EXPECT_EQ(walking->GetComponent<Font>()->Text, c.walking)
            << c.dead << " dead, " << c.exited << " out";
        EXPECT_EQ(exits->GetComponent<Font>()->Text, c.exits) << c.dead << " dead, " << c.exited << " out";
        EXPECT_EQ(lost->GetComponent<Font>()->Text, c.lost) << c.dead << " dead, " << c.exited << " out";
    }
    // The dead limit when it comes first.
    BehaviorCountBoard::DeadMax = 3;
    level.Frame();
    // With DeadMax at 3, the smaller limit is now 3.
    EXPECT_EQ(lost->GetComponent<Font>()->Text, "9/3");
}

TEST(CountDisplays, AreSavedByTypeAndDoNothingWithoutAFont)
{
    LevelFixture level;
    const char* names[] = {"CountBoardDisplay", "ExitDisplay", "LostDisplay", "SpawnerDisplay"};
    for (const char* name : names)
    {
        Entity* bare = level.Add({{"Name", name}, {"Components", {{{"Type", name}}}}});
        // No Font is attached, so the frame changes nothing.
        level.Frame();   // no font to write to: nothing happens
        json saved;
        bare->Write(saved);
        // A display saves only its Type.
        EXPECT_EQ(saved["Components"], json::array({{{"Type", name}}})) << name;

        // Written and read back, the display is still there.
        Entity copy;
        copy.Read(saved);
        ASSERT_EQ(copy.components.size(), 1u) << name;
        // Each display reads back as a single component of the Behavior type, and writes the same
        // JSON again.
        EXPECT_EQ(copy.components[0]->TypeId, ComponentType::Behavior);
        json again;
        copy.Write(again);
        EXPECT_EQ(again, saved) << name;
    }
}
