// The game's own menu screens, read from their real files and clicked without a window: the
// how-to-play pages of every action, the texts the screens fill in, the settings screen's file
// written back, and the credits' end.
#include "engine/InputSystem.h"
#include "engine/WindowSystem.h"
#include "game/BehaviorCountBoard.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/TextureLibrary.h"
#include "scene/Entity.h"
#include "scene/LevelProgress.h"
#include "scene/SceneSystem.h"
#include "scene/Transform.h"
#include "tests/common/SceneFlowFixture.h"
#include "tests/common/TempFolder.h"
#include "ui/BehaviorCredits.h"
#include "ui/BehaviorHowToPlayDisplayer.h"
#include "ui/BehaviorSliderButton.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
using Pages = BehaviorHowToPlayDisplayer;
SceneSystem& Scenes() { return SceneSystem::GetInstance(); }

class MenuScreensDataTest : public testing::Test
{
protected:
    // Loads the scene, raises the overlay of the given kind, and runs two frames before checking
    // that an overlay is present. A failed assertion here ends only Open; the later Text calls
    // then return "no <name>" strings.
    void Open(const std::string& scene, SceneSystem::PauseKind kind)
    {
        ASSERT_TRUE(Scenes().LoadScene(scene));
        flow.Frame();
        Scenes().TogglePause(kind);
        flow.Frame();
        flow.Frame();
        ASSERT_NE(Scenes().PauseOverlay(), nullptr);
    }
    // Returns "no <name>" when the entity or its Font is missing, so a failed comparison shows
    // what was absent instead of dereferencing null.
    std::string Text(const std::string& name) const
    {
        Entity* entity = flow.Find(name);
        const Font* font = entity ? entity->GetComponent<Font>() : nullptr;
        return font ? font->Text : "no " + name;
    }
    std::string Page() const
    {
        // Turns the HowToPlayPage sprite's texture back into its library name so it can be
        // compared with the saved page names. The entity and sprite are dereferenced without
        // checks.
        return TextureLibrary::GetInstance().GetName(
            flow.Find("HowToPlayPage")->GetComponent<Sprite>()->request->texture);
    }

    SceneFlowFixture flow{SceneFlowFixture::GameData};
};
}   // namespace

TEST_F(MenuScreensDataTest, HowToPlayTurnsEveryActionsPagesAndStopsAtBothEnds)
{
    Open("Data/Scenes/MainMenuScene.json", SceneSystem::HowToPlayPause);
    // Writing the behaviour into a json gives its SpritePathMap, which maps each action name to
    // its ordered list of page texture names. Each action is reached by the button named after it
    // plus "Button".
    const json map = [&] {
        json saved;
        flow.Find("HowToPlayPage")->GetComponent<BehaviorHowToPlayDisplayer>()->Write(saved);
        return saved["SpritePathMap"];
    }();
    ASSERT_GE(map.size(), 6u);
    EXPECT_EQ(Pages::CurrentAction, "HowToPlayBasics") << "the screen opens on its first action";
    for (const auto& [action, pages] : map.items())
    {
        SCOPED_TRACE(action);
        ASSERT_TRUE(flow.Click(action + "Button"));
        const size_t count = pages.size();
        // PageCount is a static of the behaviour, so it reflects whichever action was clicked
        // last.
        ASSERT_EQ(Pages::PageCount, count);
        // A left click on the first page keeps CurrentPage at 0.
        ASSERT_TRUE(flow.Click("HowToPlayLeftButton"));
        EXPECT_EQ(Pages::CurrentPage, 0u) << "no page before the first";
        // For an action with 3 pages, the text reads "1/3", "2/3", "3/3" in turn. The right click
        // after the last page is still taken but leaves CurrentPage at 2, as checked below.
        for (size_t page = 0; page < count; ++page)
        {
            EXPECT_EQ(Page(), pages[page].get<std::string>());
            EXPECT_EQ(Text("HowToPlayPageText"), std::to_string(page + 1) + "/" + std::to_string(count));
            ASSERT_TRUE(flow.Click("HowToPlayRightButton"));
        }
        EXPECT_EQ(Pages::CurrentPage, count - 1) << "no page after the last";
        // The count minus 1 left clicks walk back to page 0 from the last page.
        for (size_t page = count - 1; page > 0; --page)
            ASSERT_TRUE(flow.Click("HowToPlayLeftButton"));
        EXPECT_EQ(Page(), pages[0].get<std::string>());
    }

    // Opened again, it starts afresh.
    Scenes().TogglePause(SceneSystem::HowToPlayPause);
    flow.Frame();
    // Closing and reopening the screen must reset it to the first action and page. "1/2" holds
    // only while the first action's list has two pages.
    Scenes().TogglePause(SceneSystem::HowToPlayPause);
    flow.Frame();
    flow.Frame();
    EXPECT_EQ(Pages::CurrentAction, "HowToPlayBasics");
    EXPECT_EQ(Text("HowToPlayPageText"), "1/2");
}

TEST_F(MenuScreensDataTest, TheScreensFillInTheirTexts)
{
    // Marks the first three levels as completed before the screens are opened.
    LevelCompleted = {1, 2, 3};
    Open("Data/Scenes/LevelScene3.json", SceneSystem::MenuPause);
    EXPECT_EQ(Text("LevelNameText"), "Level 3");

    Open("Data/Scenes/LevelScene2.json", SceneSystem::LosePause);
    EXPECT_EQ(Text("LevelNameText"), "Level 2");
    EXPECT_EQ(Text("ScoreText"), "10/10");
    // DeadCount is set before Open reloads level 2. The score still reads "10/10", so loading the
    // level restarts the counts.
    BehaviorCountBoard::DeadCount = 4;
    Open("Data/Scenes/LevelScene2.json", SceneSystem::WinPause);
    EXPECT_EQ(Text("ScoreText"), "10/10") << "the counts start afresh with the level";

    WindowSystem::GetInstance().fullscreen = true;
    Open("Data/Scenes/MainMenuScene.json", SceneSystem::SettingsPause);
    // With fullscreen on, the button offers the windowed mode; the text has padding spaces. After
    // the flag is cleared, one frame updates it to "Fullscreen".
    EXPECT_EQ(Text("ScreenSizeButtonText"), " Windowed ");
    WindowSystem::GetInstance().fullscreen = false;
    flow.Frame();
    EXPECT_EQ(Text("ScreenSizeButtonText"), "Fullscreen");
    WindowSystem::GetInstance().fullscreen = true;

    // The level's own interface: the time and the counts with what they count.
    ASSERT_TRUE(Scenes().LoadScene("Data/Scenes/LevelScene1.json"));
    // Sixty-five frames of one second each give 65 s, which the timer shows as minutes and
    // seconds: "01:05".
    for (int frame = 0; frame < 65; ++frame)
        flow.Frame(1.0f);
    EXPECT_EQ(Text("LevelTime"), "01:05");
    EXPECT_EQ(Text("ExitText"), "6");
    EXPECT_EQ(Text("LostText"), "0/3");
}

TEST_F(MenuScreensDataTest, TheSettingsFileChangesOnlyWhereTheScreenChanged)
{
    // The settings scene file lives in the fixture's data folder and is read whole before anything
    // is opened, so it can be compared later.
    const std::string file = flow.DataFolder() + "/Scenes/SettingMenuScene.json";
    const std::string original = TempFolder::ReadFile(file);
    Open("Data/Scenes/MainMenuScene.json", SceneSystem::SettingsPause);
    Scenes().TogglePause(SceneSystem::SettingsPause);
    flow.Frame();
    // Opening and closing the settings screen without changes leaves the file's text identical.
    EXPECT_EQ(TempFolder::ReadFile(file), original) << "opened and closed untouched";

    Scenes().TogglePause(SceneSystem::SettingsPause);
    flow.Frame();
    flow.Frame();
    // The slider's value is set directly. The next frame moves its thumb to match, and closing the
    // screen writes the file.
    flow.Find("MusicVolumeSlider")->GetComponent<BehaviorSliderButton>()->Index = 0.5f;
    flow.Frame();   // the thumb follows
    Scenes().TogglePause(SceneSystem::SettingsPause);
    flow.Frame();
    std::istringstream before(original), after(TempFolder::ReadFile(file));
    std::vector<std::string> changed;
    // Compares line by line, up to the end of the shorter text, and records each difference as
    // "old -> new". Exactly two lines may differ: the slider's Index line and the line whose old
    // text ends with the thumb's old coordinate "5.6,".
    for (std::string a, b; std::getline(before, a) && std::getline(after, b);)
        if (a != b)
            changed.push_back(a + " -> " + b);
    // The file as the game writes it, with the slider's value and its thumb's place changed.
    ASSERT_EQ(changed.size(), 2u) << ::testing::PrintToString(changed);
    EXPECT_NE(changed[0].find("\"Index\": 0.5"), std::string::npos) << changed[0];
    EXPECT_NE(changed[1].find("5.6, -> "), std::string::npos) << changed[1];
}

TEST_F(MenuScreensDataTest, TheCreditsEndWithTheirLastLineInTheMiddleAndLeave)
{
    Open("Data/Scenes/MainMenuScene.json", SceneSystem::CreditsPause);
    Entity* text = flow.Find("CreditsText");
    ASSERT_NE(text, nullptr);
    // Space is given state 2 while the credits run and set back to 0 afterwards. The loop gives up
    // after 3000 frames if ReachedEnd never becomes true.
    InputSystem::GetInstance().state[Key::Space] = 2;
    int frames = 0;
    while (!BehaviorCredits::ReachedEnd && frames++ < 3000)
        flow.Frame();
    InputSystem::GetInstance().state[Key::Space] = 0;
    ASSERT_TRUE(BehaviorCredits::ReachedEnd);
    const Transform* at = text->GetComponent<Transform>();
    const std::string lines = text->GetComponent<Font>()->Text;
    const auto count = std::count(lines.begin(), lines.end(), '\n');
    // Lines stack downward by Scale.y from Translation.y, so the last line sits count × Scale.y
    // lower. For example, 40 newlines at Scale.y 0.1 with Translation.y 4.0 place it at 0.
    const float last = at->Translation.y - static_cast<float>(count) * at->Scale.y;
    EXPECT_NEAR(last, 0.0f, 0.5f) << "the last line stands in the middle of the view";
    EXPECT_NE(lines.find("THANK YOU FOR PLAYING!"), std::string::npos);

    // Runs at most 240 further frames, stopping early once the credits overlay has closed, after
    // which the main menu must still be current.
    for (int frame = 0; frame < 240 && Scenes().PauseOverlay(); ++frame)
        flow.Frame();
    EXPECT_EQ(Scenes().PauseOverlay(), nullptr) << "they leave after standing a while";
    EXPECT_EQ(flow.Current(), "Data/Scenes/MainMenuScene.json");
}
