// The real game with the editor: an entity of level 1 renamed through the inspector, the level
// won with the developer key and Next Level chosen. The question comes before level 2 loads;
// "Save" writes the rename into level 1's file, as the level was read, and level 2's file is not
// touched. A text field of the inspector takes its text on a tap of Enter shorter than a frame.
// Every step waits for what the screen or the log shows, not for a length of time.
#include "tests/common/GameHarness.h"
#include "tests/common/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using nlohmann::json;

namespace
{
// Where the editor draws what the test uses, at 1920 x 1080 with no saved window layout.
constexpr int ViewMenuX = 314, MenuY = 21, SceneEditorItemY = 79;
constexpr int TitleX = 500, TitleY = 101, UnsavedDotX = 272, CloseBoxX = 1214;
constexpr int OutlinerX = 330, OutlinerY = 600;
constexpr int FirstHintRowX = 140, FirstHintRowY = 369;   // the outliner scrolled to its end
constexpr int NameFieldX = 857, NameFieldY = 364;
constexpr int FontHeaderX = 760, FontHeaderY = 706, TextFieldY = 761;   // below the name field
constexpr int ModalTitleX = 900, ModalTitleY = 457, SaveButtonX = 743, SaveButtonY = 597;

bool Near(const Screenshot::Rgb& p, int r, int g, int b)
{
    return std::abs(p.r - r) < 12 && std::abs(p.g - g) < 12 && std::abs(p.b - b) < 12;
}

// Takes screenshots until the check holds of one, for up to the timeout.
bool WaitForScreen(const std::string& display, const std::function<bool(const Screenshot&)>& check,
                   std::chrono::milliseconds timeout = 20s)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end)
    {
        if (const auto shot = Screenshot::Take(display); shot && check(*shot))
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Two screenshots in a row that are the same in a band of rows: nothing there moves any more.
bool WaitForStill(const std::string& display, int x0, int y0, int x1, int y1)
{
    std::optional<Screenshot> last;
    return WaitForScreen(display, [&](const Screenshot& shot) {
        bool same = last.has_value();
        for (int y = y0; same && y < y1; ++y)
            for (int x = x0; same && x < x1; ++x)
            {
                const Screenshot::Rgb p = shot.At(x, y), q = last->At(x, y);
                same = p.r == q.r && p.g == q.g && p.b == q.b;
            }
        last = shot;
        return same;
    });
}

// "View" > "Scene Editor": the item is clicked once the open menu shows it lit under the pointer,
// and the menu is opened again when a slow frame let a click go by.
bool OpenSceneEditor(const std::string& display)
{
    const int itemX = ViewMenuX + 53;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        ClickAt(display, ViewMenuX, MenuY);
        Xdotool(display, "mousemove " + std::to_string(itemX) + " " + std::to_string(SceneEditorItemY));
        const auto itemLit = [&](const Screenshot& s) {
            return Near(s.At(itemX, SceneEditorItemY), 0x62, 0x62, 0xC0);
        };
        if (!WaitForScreen(display, itemLit, 5s))
            continue;
        ClickAt(display, itemX, SceneEditorItemY);
        Xdotool(display, "mousemove 1900 1000");
        const auto windowShown = [](const Screenshot& s) {
            return Near(s.At(TitleX, TitleY), 0x55, 0x5E, 0xAC);
        };
        if (WaitForScreen(display, windowShown, 10s))
            return true;
    }
    return false;
}

// Level 1 played, F1, the Scene Editor opened, and the first of the three "HintText" rows of the
// outliner (scrolled to its end, where the scene's entities are listed) selected.
void SelectFirstHint(GameSession& game)
{
    ASSERT_EQ(game.StartToMenu(), "");
    const std::string& display = game.Display();
    ASSERT_TRUE(game.ClickFor(0, 1.2, "SCENE: [Data/Scenes/LevelScene1.json] loaded")) << game.log.Tail();
    PressKey(display, "F1");
    ASSERT_TRUE(
        WaitForScreen(display, [](const Screenshot& s) { return Near(s.At(700, 20), 0x52, 0x52, 0x70); }));
    ASSERT_TRUE(OpenSceneEditor(display)) << "no Scene Editor window";
    Xdotool(display, "mousemove " + std::to_string(OutlinerX) + " " + std::to_string(OutlinerY));
    for (int i = 0; i < 40; ++i)
        Xdotool(display, "click 5");
    ASSERT_TRUE(WaitForStill(display, 70, 320, 580, 850));
    ClickAt(display, FirstHintRowX, FirstHintRowY);
    ASSERT_TRUE(WaitForScreen(display, [](const Screenshot& s) {
        return Near(s.At(NameFieldX + 140, NameFieldY), 0x2B, 0x2B, 0x2B);
    })) << "no name field in the inspector";
}

bool ShowsUnsavedChanges(const Screenshot& s) { return Near(s.At(UnsavedDotX, TitleY), 0xE6, 0xE6, 0xE6); }

std::vector<std::string> EntityNames(const json& scene)
{
    std::vector<std::string> names;
    for (const json& entity : scene.at("Entities"))
        names.push_back(entity.is_object() ? entity.value("Name", "") : "null");
    return names;
}
}   // namespace

TEST(EditorSaveE2E, AnEditedLevelWonAndLeftAsksFirstAndSaveWritesOnlyThatLevel)
{
    GameSession game;
    const std::string scenes = (game.work.Path() / "Data/Scenes/").string();
    const std::string level1Before = TempFolder::ReadFile(scenes + "LevelScene1.json");
    const std::string level2Before = TempFolder::ReadFile(scenes + "LevelScene2.json");
    ASSERT_NO_FATAL_FAILURE(SelectFirstHint(game));
    const std::string& display = game.Display();

    // Renamed in the inspector's name field. Clicked right of the text, the cursor stands at its end; the old
    // name is erased key by key.
    ClickAt(display, NameFieldX + 140, NameFieldY);
    for (int i = 0; i < 10; ++i)
        PressKey(display, "BackSpace");
    Xdotool(display, "type --delay 120 hatchhint");
    ASSERT_TRUE(WaitForScreen(display, ShowsUnsavedChanges)) << "the window does not show unsaved changes";
    // The window closed (the field with it), so the keys and clicks that follow reach the game.
    ClickAt(display, CloseBoxX, TitleY);
    Xdotool(display, "mousemove 1900 1000");
    ASSERT_TRUE(WaitForScreen(
        display, [](const Screenshot& s) { return !Near(s.At(TitleX, TitleY), 0x55, 0x5E, 0xAC); }));

    // Left Ctrl held, F3: the level is won.
    bool won = false;
    for (int attempt = 0; attempt < 5 && !won; ++attempt)
    {
        Xdotool(display, "keydown Control_L");
        std::this_thread::sleep_for(300ms);
        PressKey(display, "F3");
        Xdotool(display, "keyup Control_L");
        won = game.log.WaitFor("SCENE: [Data/Scenes/WinScene.json] loaded as the pause overlay", 3s);
    }
    ASSERT_TRUE(won) << game.log.Tail();

    // "Next Level": the question comes first, and nothing is loaded or written meanwhile.
    ASSERT_TRUE(game.ClickFor(0, 1.2, "SCENE: [Data/Scenes/LevelScene2.json] held back before loading"))
        << game.log.Tail();
    ASSERT_TRUE(WaitForScreen(display, [](const Screenshot& s) {
        return Near(s.At(ModalTitleX, ModalTitleY), 0x4E, 0x55, 0x95);
    })) << "no Unsaved Changes question";
    EXPECT_EQ(TempFolder::ReadFile(scenes + "LevelScene1.json"), level1Before);
    // "Save"; a click a slow frame missed is made again (once the question is gone it lands on
    // level 2's ground, where it does nothing).
    bool loaded = false;
    for (int attempt = 0; attempt < 3 && !loaded; ++attempt)
    {
        ClickAt(display, SaveButtonX, SaveButtonY);
        Xdotool(display, "mousemove 1900 1000");
        loaded = game.log.WaitFor("SCENE: [Data/Scenes/LevelScene2.json] loaded", 10s);
    }
    ASSERT_TRUE(loaded) << game.log.Tail();

    // Level 2 untouched; level 1 as it was read, with the one rename.
    EXPECT_EQ(TempFolder::ReadFile(scenes + "LevelScene2.json"), level2Before);
    const json before = json::parse(level1Before);
    const json after = json::parse(TempFolder::ReadFile(scenes + "LevelScene1.json"));
    std::vector<std::string> names = EntityNames(before);
    const auto hint = std::find(names.begin(), names.end(), "HintText");
    ASSERT_NE(hint, names.end());
    *hint = "hatchhint";
    EXPECT_EQ(EntityNames(after), names) << "no entity made at run time, no null for a spawned one";
    for (const char* key : {"NextScene", "WinScene", "LoseScene", "Name_Syntactical_Sugar"})
        EXPECT_EQ(after.value(key, ""), before.value(key, "")) << key;
    for (const json& entity : after.at("Entities"))
        for (const json& component : entity.at("Components"))
            if (component.value("Type", "") == "BehaviorSpawner")
            {
                EXPECT_EQ(component.value("Spawn", true), false) << "the hatch is shut";
            }

    // Nothing is left unsaved: End closes the game without asking.
    PressKey(display, "End");
    const auto status = game.WaitForExit(20s);
    ASSERT_TRUE(status) << "the game asked about unsaved changes, or hangs";
    EXPECT_EQ(*status, 0);
}

TEST(EditorSaveE2E, AHintsTextIsTakenOnATapOfEnter)
{
    GameSession game;
    ASSERT_NO_FATAL_FAILURE(SelectFirstHint(game));
    const std::string& display = game.Display();

    // The hint's Font opened; its text, a field that takes what is typed only on Enter, clicked
    // right of the text and added to.
    ClickAt(display, FontHeaderX, FontHeaderY);
    ASSERT_TRUE(WaitForScreen(display, [](const Screenshot& s) {
        return Near(s.At(NameFieldX + 140, TextFieldY), 0x2B, 0x2B, 0x2B);
    })) << "no text field under the Font header";
    ClickAt(display, NameFieldX + 140, TextFieldY);
    Xdotool(display, "type --delay 120 tapped");
    ASSERT_TRUE(WaitForStill(display, 500, TextFieldY - 20, 1200, TextFieldY + 20));
    {
        const auto typed = Screenshot::Take(display);
        ASSERT_TRUE(typed);
        EXPECT_FALSE(ShowsUnsavedChanges(*typed)) << "text taken before Enter";
    }
    // Without a delay xdotool lets go of the key right after it presses it: within one frame.
    Xdotool(display, "key --delay 0 Return");
    EXPECT_TRUE(WaitForScreen(display, ShowsUnsavedChanges, 10s)) << "Enter did not take the text";
}
