/*
 * Tests the credits component in a level where the credits pause is open, as the credits button
 * opens it. An entity with the credits component, a Physics and a Transform rises at Speed, or at
 * FastSpeed once space is held. It stands when it reaches EndY, then leaves after a pause. Leaving
 * and ReachedEnd are static flags on the component, reset by Read, which the tests read for the
 * state of the credits. The parameterized test checks what is shown beneath once they are left,
 * and a last test runs the same path through the real game data.
 */
#include "ui/BehaviorCredits.h"

#include "engine/InputSystem.h"
#include "game/Physics.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "scene/Transform.h"
#include "tests/common/LevelFixture.h"
#include "tests/common/SceneFlowFixture.h"

#include <gtest/gtest.h>

namespace
{
using json = nlohmann::json;

json CreditsEntity(float y)
{
    return {{"Name", "Credits"},
            {"Components",
             {{{"Type", "BehaviorCredits"}},
              {{"Type", "Physics"}, {"MaxVelocity", {0, 10, 0}}},
              {{"Type", "Transform"}, {"Translation", {0, y, 0}}}}}};
}

// The credits overlay over a scene of the given file, as the credits button opens it.
class CreditsTest : public testing::Test
{
protected:
    // Opening the credits pause over the scene lets Left see it cleared when the credits end.
    explicit CreditsTest(const std::string& below = "Data/Scenes/MainMenuScene.json") : level(below)
    {
        Scenes().TogglePause(SceneSystem::CreditsPause);
    }
    static SceneSystem& Scenes() { return SceneSystem::GetInstance(); }
    Entity* Credits(float y)
    {
        Entity* credits = level.Add(CreditsEntity(y));
        // Reading resets the component's static flags, so state left by an earlier test does not
        // carry over.
        credits->GetComponent<BehaviorCredits>()->Read(json::object());
        return credits;
    }
    static float Y(Entity* e) { return e->GetComponent<Transform>()->Translation.y; }
    static float Rise(Entity* e) { return e->GetComponent<Physics>()->Velocity.y; }
    // Both are needed: the pause must be gone and the component must have set its Leaving flag.
    bool Left() const { return Scenes().PauseShown() == SceneSystem::NotPaused && BehaviorCredits::Leaving; }

    LevelFixture level;
};
}   // namespace

TEST_F(CreditsTest, TheyRiseFasterWithSpaceHeldStandAtTheEndAndThenLeave)
{
    Entity* credits = Credits(30);
    level.Frame(0.1f);
    EXPECT_FLOAT_EQ(Rise(credits), BehaviorCredits::Speed);
    level.Hold(Key::Space);
    level.Frame(0.1f);   // pressed this frame: not yet held
    EXPECT_FLOAT_EQ(Rise(credits), BehaviorCredits::Speed);
    level.Frame(0.1f);
    EXPECT_FLOAT_EQ(Rise(credits), BehaviorCredits::FastSpeed);
    level.Release(Key::Space);
    level.Frame(0.1f);
    EXPECT_FLOAT_EQ(Rise(credits), BehaviorCredits::Speed) << "back to 1 the frame after";

    // At most 200 frames of 0.1 s, that is 20 s of scrolling.
    for (int frame = 0; frame < 200 && !BehaviorCredits::ReachedEnd; ++frame)
        level.Frame(0.1f);
    ASSERT_TRUE(BehaviorCredits::ReachedEnd);
    EXPECT_GE(Y(credits), BehaviorCredits::EndY);
    EXPECT_LT(Y(credits), BehaviorCredits::EndY + 0.2f);
    level.Frame(0.1f);
    EXPECT_FLOAT_EQ(Rise(credits), 0.0f) << "they stand";
    // From here the count of 0.1 s frames since the end was reached is 1, then 28 after the loop:
    // 2.8 s, short of three. The next two frames make 3.0 s.
    const float end = Y(credits);
    for (int frame = 0; frame < 27; ++frame)
        level.Frame(0.1f);
    EXPECT_FALSE(Left()) << "still standing for the rest of the three seconds";
    level.Frame(0.1f);
    level.Frame(0.1f);
    EXPECT_TRUE(Left());
    // Standing means the height does not change between reaching the end and leaving.
    EXPECT_EQ(Y(credits), end);
    EXPECT_FALSE(Scenes().CurrentScene()->IsComplete) << "the main menu beneath stays";
}

// Leaving the credits over the main menu, however its path is spelled, shows it as it was; over
// any other scene the game goes to the main menu.
struct SceneBelow
{
    const char* name;
    const char* file;
    bool goesToMenu;
};

// Lets gtest name each parameter by its file in failure messages.
void PrintTo(const SceneBelow& below, std::ostream* out) { *out << below.file; }

class CreditsLeftOver : public CreditsTest, public testing::WithParamInterface<SceneBelow>
{
protected:
    // GetParam is already usable in the constructor, so the scene file reaches the base before the
    // level is built.
    CreditsLeftOver() : CreditsTest(GetParam().file) {}
};

TEST_P(CreditsLeftOver, TheMainMenuStaysAndAnyOtherSceneMakesWayForIt)
{
    // The credits start at 0, so only Escape can make them leave within one frame.
    Credits(0);
    level.Tap(Key::Escape);
    level.Frame(0.1f);
    ASSERT_TRUE(Left());
    const Scene* below = Scenes().CurrentScene();
    // Only the scenes that go to the menu are marked complete. The main menu beneath keeps
    // NextScene empty.
    EXPECT_EQ(below->IsComplete, GetParam().goesToMenu);
    EXPECT_EQ(below->NextScene, GetParam().goesToMenu ? SceneSystem::MainMenuScene : "");
}

// The backslash and dot-segment spellings of the menu path count as the main menu. A path that
// only starts with it, the .bak file, does not.
INSTANTIATE_TEST_SUITE_P(
    , CreditsLeftOver,
    testing::Values(SceneBelow{"MainMenu", "Data/Scenes/MainMenuScene.json", false},
                    SceneBelow{"MainMenuWithBackslashes", "Data\\Scenes\\MainMenuScene.json", false},
                    SceneBelow{"MainMenuWithDots", "./Data//Scenes/MainMenuScene.json", false},
                    SceneBelow{"Level", "Data/Scenes/LevelScene1.json", true},
                    SceneBelow{"MenuBackup", "Data/Scenes/MainMenuScene.json.bak", true}),
    [](const testing::TestParamInfo<SceneBelow>& info) { return std::string(info.param.name); });

TEST_F(CreditsTest, EscapeLeavesAtOnceOnceAndAStoppedClockStopsEverything)
{
    Entity* credits = Credits(0);
    level.Tap(Key::Escape);
    level.Frame(0.0f);
    EXPECT_FALSE(Left()) << "no update while the frame time is 0";
    EXPECT_EQ(Y(credits), 0.0f);

    // A second Escape with time running leaves.
    level.Tap(Key::Escape);
    level.Frame(0.1f);
    EXPECT_TRUE(Left());
    // Reopening the pause with Leaving still set shows that Escape does not run the leaving again.
    Scenes().TogglePause(SceneSystem::CreditsPause);
    level.Tap(Key::Escape);
    level.Frame(0.1f);
    EXPECT_EQ(Scenes().PauseShown(), SceneSystem::CreditsPause) << "a second Escape does nothing more";

    // Reading the credits again starts them afresh; without a Physics they cannot scroll.
    Entity* still = level.Add(
        {{"Name", "Still"}, {"Components", {{{"Type", "BehaviorCredits"}}, {{"Type", "Transform"}}}}});
    // A new Read clears Leaving, which was set by the credits above.
    still->GetComponent<BehaviorCredits>()->Read(json::object());
    EXPECT_FALSE(BehaviorCredits::Leaving);
    // Only the credits with no Physics remain. A single 5 s frame does not make them leave, since
    // they cannot scroll to the end.
    credits->IsDestroyed = true;
    level.Frame(5.0f);
    EXPECT_FALSE(Left());
}

// What the game does when the credits opened from its main menu are left: the overlay closes
// and the menu under them is shown as it was, not read again from its file.
TEST(CreditsInTheGame, LeavingThemOverTheMainMenuShowsTheMenuAsItWas)
{
    // Built over the game's real scene files, so the real credits button and credits scene are
    // used.
    SceneFlowFixture flow{SceneFlowFixture::GameData};
    SceneSystem& scenes = SceneSystem::GetInstance();
    ASSERT_TRUE(scenes.LoadScene(SceneSystem::MainMenuScene));
    flow.Frame();
    // An entity not in the menu's file, so that finding it later proves the menu was kept and not
    // read again.
    Entity* mark = new Entity();
    mark->Name = "NotInTheFile";
    scenes.CurrentScene()->AddEntity(mark);
    ASSERT_TRUE(flow.Click("CreditsButton"));
    ASSERT_NE(scenes.PauseOverlay(), nullptr);
    ASSERT_EQ(scenes.PauseOverlay()->SceneFile, "Data/Scenes/CreditsScene.json");
    ASSERT_NE(flow.Find("NotInTheFile"), nullptr);

    // Escape alone closes the overlay, with no frame in between.
    flow.Tap(Key::Escape);
    EXPECT_TRUE(BehaviorCredits::Leaving);
    EXPECT_EQ(scenes.PauseOverlay(), nullptr);
    EXPECT_EQ(scenes.PauseShown(), SceneSystem::NotPaused);
    EXPECT_EQ(flow.Current(), SceneSystem::MainMenuScene);
    EXPECT_FALSE(scenes.CurrentScene()->IsComplete);
    flow.Frame();
    EXPECT_EQ(flow.Current(), SceneSystem::MainMenuScene);
    EXPECT_NE(flow.Find("NotInTheFile"), nullptr) << "the menu was read again";
    // A second click opening the credits again shows the menu's buttons still answer.
    ASSERT_TRUE(flow.Click("CreditsButton")) << "the menu takes clicks again";
    ASSERT_NE(scenes.PauseOverlay(), nullptr);
    EXPECT_EQ(scenes.PauseOverlay()->SceneFile, "Data/Scenes/CreditsScene.json");
}
