// The opening sequence: its steps in order with their timing and placements, the skip inputs,
// and the stand-still of a frozen frame. The fixture's splash scene starts the sound credit and
// the title 2 units below the centre, rising at 2 units per second.
#include "ui/BehaviorSplashScreen.h"

#include "engine/InputSystem.h"
#include "game/Physics.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "scene/Transform.h"
#include "tests/common/SceneFlowFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace
{
constexpr float Dt = 0.125f;   // exact in binary: the step times add up without rounding
// The splash scene should end on this menu scene.
constexpr const char* Splash = "Data/Scenes/SplashScreen.json";
constexpr const char* Menu = "Data/Scenes/MainMenuScene.json";

SceneSystem& Scenes() { return SceneSystem::GetInstance(); }
using Phase = BehaviorSplashScreen::SplashPhase;

class BehaviorSplashScreenTest : public testing::Test
{
protected:
    // Each test starts from a freshly loaded splash scene.
    void SetUp() override { ASSERT_TRUE(Scenes().LoadScene(Splash)); }
    BehaviorSplashScreen* Director() const
    {
        const Entity* director = flow.Find("SplashDirector");
        // Once the menu has replaced the splash, no director exists and this returns null. The
        // loop checks for that.
        return director ? director->GetComponent<BehaviorSplashScreen>() : nullptr;
    }
    Vec3 At(const char* name) const { return flow.Find(name)->GetComponent<Transform>()->Translation; }
    float Rise(const char* name) const { return flow.Find(name)->GetComponent<Physics>()->Velocity.y; }

    SceneFlowFixture flow;
};

TEST_F(BehaviorSplashScreenTest, TheStepsRunInOrderWithTheirTimesAndPlacements)
{
    std::map<Phase, int> framesIn;   // frames spent in each step
    int frames = 0;
    bool titleSeenRising = false, creditHeld = false;
    // The 2000-frame cap ends the loop if the sequence never leaves the splash.
    while (flow.Current() == Splash && frames < 2000)
    {
        BehaviorSplashScreen* director = Director();
        if (director)
            ++framesIn[director->Phase];   // the step this frame's update runs in
        // The credit is held once its logo has reached the centre and stopped rising.
        if (director && director->Phase == Phase::SoundCredit && At("FMODLogo").y == 0 &&
            Rise("FMODLogo") == 0)
            creditHeld = true;
        if (director && director->Phase == Phase::TitleArrives)
            titleSeenRising |= Rise("GameTitle") == 2.0f;
        // Placements are checked only on the first frame of each step, when that step has just
        // begun.
        if (director && director->Phase == Phase::TitleStands && framesIn[Phase::TitleStands] == 1)
        {
            EXPECT_EQ(At("GameTitle").y, 0);
            EXPECT_EQ(At("PresentsText").y, -2.0f);
            EXPECT_EQ(Rise("GameTitle"), 0);
            EXPECT_EQ(Rise("VostrelLogo"), 0);
        }
        if (director && director->Phase == Phase::GameLogo && framesIn[Phase::GameLogo] == 1)
        {
            EXPECT_EQ(At("GameLogo").y, 0);
            EXPECT_EQ(At("GameLogo").z, 4.0f);
            EXPECT_EQ(At("GameTitle").y, -12.0f);
            EXPECT_EQ(At("PresentsText").x, -2.0f);
        }
        flow.Frame(Dt);
        ++frames;
    }
    EXPECT_EQ(flow.Current(), Menu);
    // The maker's logo stands its minimum of 2 s although the file asks for 0.5.
    EXPECT_EQ(framesIn[Phase::MakerLogo], 16);
    EXPECT_TRUE(creditHeld);
    EXPECT_TRUE(titleSeenRising);
    // 20 frames of 0.125 s make 2.5 s, and 32 frames make 4 s.
    EXPECT_EQ(framesIn[Phase::TitleStands], 20);   // 2.5 s
    EXPECT_EQ(framesIn[Phase::GameLogo], 32);      // 4 s
    // Half a second at 1/60 per update takes 30 updates, however long each frame is.
    EXPECT_EQ(framesIn[Phase::Leave],
              30);   // the last half second counts 1/60 per update, whatever the frame time
}

TEST_F(BehaviorSplashScreenTest, SkipInputsPressedThisFrameGoToTheMainMenu)
{
    for (int code : {0, 1, Key::Enter, Key::Space, Key::Escape})
    {
        ASSERT_TRUE(Scenes().LoadScene(Splash));
        flow.Frame(Dt);
        // State 2 means the input was held from an earlier frame, and 1 means it was pressed this
        // frame. Only 1 skips.
        InputSystem::GetInstance().state[code] = 2;   // held from before: no skip
        flow.Frame(Dt);
        EXPECT_EQ(flow.Current(), Splash) << code;
        InputSystem::GetInstance().state[code] = 1;
        flow.Frame(0);   // a frozen frame takes no input
        EXPECT_EQ(flow.Current(), Splash) << code;
        flow.Frame(Dt);
        EXPECT_EQ(flow.Current(), Menu) << code;
        // The input is cleared so the next code starts with nothing held.
        InputSystem::GetInstance().state[code] = 0;
    }
    ASSERT_TRUE(Scenes().LoadScene(Splash));
    // 'A' is no skip key, so the splash stays.
    flow.Tap('A');
    EXPECT_EQ(flow.Current(), Splash);
}

TEST_F(BehaviorSplashScreenTest, AFrozenFrameAdvancesNothing)
{
    flow.Frame(Dt);
    for (int i = 0; i < 100; ++i)
        flow.Frame(0);
    EXPECT_EQ(Director()->Phase, Phase::MakerLogo);
    // PhaseTime stays at the one real step, because zero-length frames add nothing.
    EXPECT_EQ(Director()->PhaseTime, Dt);
}

TEST_F(BehaviorSplashScreenTest, ATitleAlreadyMovingKeepsItsSpeedAndTheMenuIsAskedForOnce)
{
    flow.Frame(Dt);
    BehaviorSplashScreen* director = Director();
    flow.Find("GameTitle")->GetComponent<Physics>()->Velocity.y = 5;
    director->Phase = Phase::SoundCredit;
    // PhaseTime reaching FMODDisplayDuration ends the credit, even though the logo stands at 1.5
    // rather than 0.
    director->PhaseTime = director->FMODDisplayDuration;
    flow.Find("FMODLogo")->GetComponent<Transform>()->Translation.y = 1.5f;
    flow.Frame(Dt);
    EXPECT_EQ(director->Phase, Phase::TitleArrives);
    // The title keeps the speed it already had, while PresentsText is given the scroll speed of 2.
    EXPECT_EQ(Rise("GameTitle"), 5);
    EXPECT_EQ(Rise("PresentsText"), 2);

    director->Phase = Phase::Leave;
    // Done marks the menu as already requested, so a further Leave frame asks for no second
    // change.
    director->Done = true;
    flow.Frame(Dt);
    EXPECT_FALSE(Scenes().SceneChangeRequested());
    EXPECT_EQ(flow.Current(), Splash);
}

TEST(BehaviorSplashScreen, ReadRaisesShortDisplaysAndWritesItsFourKeys)
{
    BehaviorSplashScreen splash;
    splash.Phase = Phase::TitleStands;
    splash.Done = true;
    splash.Read(
        json::parse(R"({"VostrelDisplayDuration": 0.5, "FMODDisplayDuration": 3.5, "TitleScrollSpeed": 4})"));
    // 0.5 is raised to the 2 s minimum. Read also resets Phase to MakerLogo and clears Done.
    EXPECT_EQ(splash.VostrelDisplayDuration, 2.0f);
    EXPECT_EQ(splash.FMODDisplayDuration, 3.5f);
    EXPECT_EQ(splash.TitleScrollSpeed, 4.0f);
    EXPECT_EQ(splash.Phase, Phase::MakerLogo);
    EXPECT_FALSE(splash.Done);
    json saved;
    splash.Write(saved);
    // GameLogoDisplayDuration is written with its value of 1.5, although the read gave no value
    // for it.
    EXPECT_EQ(saved, json::parse(R"({"Type": "BehaviorSplashScreen", "VostrelDisplayDuration": 2.0,
        "FMODDisplayDuration": 3.5, "TitleScrollSpeed": 4.0, "GameLogoDisplayDuration": 1.5})"));
}
}   // namespace
