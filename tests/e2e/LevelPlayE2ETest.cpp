// Level 3 won on the real game with the real mouse, as a player wins it: the bridge job armed by
// clicking its button, each builder picked by the mouse held where the first bot will walk in
// a few steps before a chasm, each bridge seen drawn across its chasm, then the rest played out
// at 4x speed until the level is won and level 4 is unlocked in the saved progress.
#include "tests/common/GameHarness.h"
#include "tests/common/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace
{
// Where a button of a level's interface shows, read from the game's copy of the scene file: the
// place of the interface slot that holds it (the slot hangs from the camera at its own x and y).
std::optional<ScreenPoint> ButtonOnScreen(const std::filesystem::path& sceneFile, const std::string& name)
{
    std::ifstream in(sceneFile);
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (!scene.is_object())
        return std::nullopt;
    for (const nlohmann::json& entity : scene.value("Entities", nlohmann::json::array()))
    {
        bool holds = entity.value("Name", "") == name;
        std::optional<ScreenPoint> at;
        for (const nlohmann::json& component : entity.value("Components", nlohmann::json::array()))
        {
            const auto elements = component.value("UIElements", std::vector<std::string>{});
            holds = holds || std::find(elements.begin(), elements.end(), name) != elements.end();
            if (component.value("Type", "") == "Transform")
            {
                const auto place = component.value("Translation", std::vector<double>{0, 0, 0});
                at = WorldOnScreen(place.at(0), place.at(1));
            }
        }
        if (holds && at)
            return at;
    }
    return std::nullopt;
}

// The colour of the level's bridge cells, from its materials file.
Screenshot::Rgb BridgeColour(const std::filesystem::path& materialsFile)
{
    std::ifstream in(materialsFile);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_object())
        for (const nlohmann::json& material : doc.value("Materials", nlohmann::json::array()))
            if (material.value("name", "") == "Bridge")
            {
                const uint32_t c = material.value("color", 0u);
                return {int(c >> 24 & 0xFF), int(c >> 16 & 0xFF), int(c >> 8 & 0xFF)};
            }
    return {};
}

bool Same(const Screenshot::Rgb& a, const Screenshot::Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Level 3's floor: its top row is 39, 8 cells to a unit, the grid centred on cell (88, 48). A
// bot standing on it has its centre half a unit above y = -1.
constexpr double BotY = -0.5;
double CellX(double cell) { return (cell - 88) / 8; }
constexpr double BridgeY = -1.125;   // the middle of the bridge's two rows (38 and 39)

// A job handed out as a player does it: its button clicked (armed, it keeps its pressed look; a
// click a slow frame missed is made again), then the left button held down where the bot will walk
// in, until the screen shows the job done (a loaded machine runs the game slowly). `before` runs
// once the button is down (the hatch opened at the first job). What went wrong, or empty.
std::string HoldJob(GameSession& game, const ScreenPoint& button, const ScreenPoint& pick,
                    const std::function<bool(const Screenshot&)>& done,
                    const std::function<void()>& before = {})
{
    const std::string& display = game.Display();
    const auto brightness = [&](const Screenshot& shot) {
        const Screenshot::Rgb p = shot.At(button.x, button.y);
        return p.r + p.g + p.b;
    };
    const auto normal = Screenshot::Take(display);
    if (!normal)
        return "no screenshot";
    bool armed = false;
    for (int attempt = 0; attempt < 3 && !armed; ++attempt)
    {
        ClickAt(display, button.x, button.y);
        std::this_thread::sleep_for(250ms);
        Xdotool(display, "mousemove " + std::to_string(pick.x) + " " + std::to_string(pick.y));
        for (auto end = std::chrono::steady_clock::now() + 3s;
             !armed && std::chrono::steady_clock::now() < end;)
        {
            std::this_thread::sleep_for(100ms);
            const auto shot = Screenshot::Take(display);
            armed = shot && brightness(*shot) * 3 < brightness(*normal) * 2;
        }
    }
    if (!armed)
        return "the job button did not take the click\n" + game.log.Tail();
    Xdotool(display, "mousedown 1");
    if (before)
        before();
    bool seen = false;
    for (auto end = std::chrono::steady_clock::now() + 90s; !seen && std::chrono::steady_clock::now() < end;)
    {
        std::this_thread::sleep_for(200ms);
        const auto shot = Screenshot::Take(display);
        seen = shot && done(*shot);
    }
    Xdotool(display, "mouseup 1");
    return seen ? "" : "the job was not seen done\n" + game.log.Tail();
}

// The level is played at 4x until its win screen shows; the next level, if any, is then unlocked
// in the saved progress, and End closes the game.
void PlayOutToTheWin(GameSession& game, std::optional<int> nextLevel)
{
    PressKey(game.Display(), "g");   // 4x
    ASSERT_TRUE(game.log.WaitFor("SCENE: [Data/Scenes/WinScene.json] loaded as the pause overlay", 120s))
        << game.log.Tail();
    if (nextLevel)
    {
        const std::string saved = TempFolder::ReadFile(game.SettingsFolder() + "/LevelCompleted.json");
        const nlohmann::json progress = nlohmann::json::parse(saved, nullptr, false);
        ASSERT_TRUE(progress.is_object()) << saved;
        const auto levels = progress.value("LevelCompleted", std::vector<int>{});
        EXPECT_NE(std::find(levels.begin(), levels.end(), *nextLevel), levels.end()) << saved;
    }
    PressKey(game.Display(), "End");
    EXPECT_TRUE(game.WaitForExit(20s)) << "the game did not close on End";
}

// From the main menu into a level through the level selection.
std::string EnterLevel(GameSession& game, int level)
{
    if (!game.ClickFor(0, 0.0, "SCENE: [Data/Scenes/LevelLoaderScene.json] loaded"))
        return "no level selection\n" + game.log.Tail();
    const std::string loaded = "SCENE: [Data/Scenes/LevelScene" + std::to_string(level) + ".json] loaded";
    if (!game.ClickFor(0, 3.6 - level * 1.2, loaded))
        return "level " + std::to_string(level) + " did not load\n" + game.log.Tail();
    return "";
}
}   // namespace

TEST(LevelPlayE2E, LevelThreeIsWonWithTheMouseBuildingBothBridges)
{
    GameSession game;
    game.WriteSetting("LevelCompleted.json", R"({"LevelCompleted": [1, 2, 3]})");
    ASSERT_EQ(game.StartToMenu(), "");
    ASSERT_EQ(EnterLevel(game, 3), "");

    const auto bridgeButton =
        ButtonOnScreen(game.work.Path() / "Data/Scenes/LevelScene3.json", "MonkeyBridgeButton");
    ASSERT_TRUE(bridgeButton);
    const Screenshot::Rgb bridge = BridgeColour(game.work.Path() / "Data/Levels/Level3.json");

    // The chasms span cells 60 to 83 and 112 to 127. The first bot to walk into the held cursor
    // takes the job: two cells before the first chasm, two before the second.
    struct Chasm
    {
        double pickAt;   // cell column of the cursor
        double middle;   // cell column in the middle of the chasm
    } chasms[] = {{58, 72}, {110, 120}};
    bool hatchOpen = false;
    for (const Chasm& chasm : chasms)
    {
        SCOPED_TRACE(chasm.middle);
        const ScreenPoint middle = WorldOnScreen(CellX(chasm.middle), BridgeY);
        ASSERT_EQ(HoldJob(
                      game, *bridgeButton, WorldOnScreen(CellX(chasm.pickAt), BotY),
                      [&](const Screenshot& shot) { return Same(shot.At(middle.x, middle.y), bridge); },
                      [&] {
                          if (!std::exchange(hatchOpen, true))
                              PressKey(game.Display(), "space");
                      }),
                  "");
    }
    PlayOutToTheWin(game, 4);
}

// Level 5 won with the mouse: a digger through the ash, a bridge over the lava lake, a tunneller
// picked well short of the obsidian post (it walks on and cuts the post once it is in reach) and a
// blocker before the lava of the lowest floor. Each pick is the first bot walking into the held
// cursor; each job is seen done on the screen before the next.
TEST(LevelPlayE2E, LevelFiveIsWonWithTheMouseTunnellingFromWellShortOfThePost)
{
    GameSession game;
    game.WriteSetting("LevelCompleted.json", R"({"LevelCompleted": [1, 2, 3, 4, 5]})");
    ASSERT_EQ(game.StartToMenu(), "");
    ASSERT_EQ(EnterLevel(game, 5), "");
    const std::filesystem::path scene = game.work.Path() / "Data/Scenes/LevelScene5.json";
    const auto button = [&](const char* name) {
        const auto at = ButtonOnScreen(scene, name);
        EXPECT_TRUE(at) << name;
        return at.value_or(ScreenPoint{0, 0});
    };
    const auto before = Screenshot::Take(game.Display());
    ASSERT_TRUE(before);
    // A spot of the terrain no longer drawn as it was: dug, or cut.
    const auto changed = [&](double x, double y) {
        const ScreenPoint p = WorldOnScreen(x, y);
        return
            [p, was = before->At(p.x, p.y)](const Screenshot& shot) { return !Same(shot.At(p.x, p.y), was); };
    };

    // The ash ledge's top is row 66, the gallery floor's row 40, the lowest floor's row 14.
    const double ledge = (66 - 48) / 8.0 + 0.5, gallery = (40 - 48) / 8.0 + 0.5,
                 lowest = (14 - 48) / 8.0 + 0.5;
    bool hatchOpen = false;
    ASSERT_EQ(HoldJob(game, button("MonkeyDigButton"), WorldOnScreen(-3.85, ledge),
                      changed(-4.35, ledge - 0.9),
                      [&] {
                          if (!std::exchange(hatchOpen, true))
                              PressKey(game.Display(), "space");
                      }),
              "");
    const Screenshot::Rgb bridge = BridgeColour(game.work.Path() / "Data/Levels/Level5.json");
    const ScreenPoint lake = WorldOnScreen(CellX(102), (38.5 - 48) / 8);
    ASSERT_EQ(HoldJob(game, button("MonkeyBridgeButton"), WorldOnScreen(0.05, gallery),
                      [&](const Screenshot& shot) { return Same(shot.At(lake.x, lake.y), bridge); }),
              "");
    // The post is column 129; the bot's front reaches 8 cells, so from x = 3.3 it is still a
    // third of a unit short of it.
    ASSERT_EQ(HoldJob(game, button("MonkeyTunnelButton"), WorldOnScreen(3.3, gallery),
                      changed(CellX(129.5), gallery + 0.2)),
              "");
    // Handed out, a job button loses its pressed look.
    const ScreenPoint blocker = button("MonkeyBlockerButton");
    const Screenshot::Rgb idle = before->At(blocker.x, blocker.y);
    ASSERT_EQ(HoldJob(game, blocker, WorldOnScreen(9.2, lowest),
                      [&](const Screenshot& shot) { return Same(shot.At(blocker.x, blocker.y), idle); }),
              "");
    PlayOutToTheWin(game, std::nullopt);
}
