// The real game switched between full screen and a window, with F11 and with the settings
// screen's screen-size button, there and back twice: after each switch the window shows the
// picture that a game started fresh at that size shows on the same screen, read back from the
// screen. A game started fresh in a 1440 x 810 server fills it, as the window of a 1920 x 1080
// monitor is 1440 x 810. With ZOVERAV_SCREENSHOTS set to a folder, each picture compared is saved
// there as a PNG, with the fresh one beside it.
#include "tests/common/GameHarness.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{
constexpr WindowGeometry FullScreen{0, 0, 1920, 1080}, Windowed{360, 202, 1440, 810};
// As the screenshot comparison of the drawing tests: a channel may differ by this much.
constexpr int ChannelTolerance = 2;

Screenshot Crop(const Screenshot& shot, const WindowGeometry& window)
{
    Screenshot part;
    part.width = window.width, part.height = window.height;
    part.rgb.reserve(static_cast<size_t>(window.width) * window.height * 3);
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x)
        {
            const Screenshot::Rgb p = shot.At(window.x + x, window.y + y);
            part.rgb.insert(part.rgb.end(), {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g),
                                             static_cast<unsigned char>(p.b)});
        }
    return part;
}

void Save(const Screenshot& shot, const std::string& name)
{
    if (const char* folder = std::getenv("ZOVERAV_SCREENSHOTS"))
    {
        EXPECT_TRUE(shot.SavePng(std::string(folder) + "/" + name + ".png"));
    }
}

// The pixels of two pictures of one size whose channels differ by more than the tolerance,
// outside `skip` (in the pictures' own pixels), and the largest difference of a channel.
struct Difference
{
    long pixels = 0;
    int largest = 0;
};
Difference Compare(const Screenshot& a, const Screenshot& b, const std::optional<WindowGeometry>& skip = {})
{
    Difference d;
    if (a.width != b.width || a.height != b.height)
        return {static_cast<long>(a.width) * a.height, 255};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            if (skip && x >= skip->x && x < skip->x + skip->width && y >= skip->y &&
                y < skip->y + skip->height)
                continue;
            const Screenshot::Rgb p = a.At(x, y), q = b.At(x, y);
            const int worst = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            d.largest = std::max(d.largest, worst);
            d.pixels += worst > ChannelTolerance;
        }
    return d;
}

// The window's picture once the game has drawn it and it stays: two screenshots a quarter of a
// second apart that agree.
std::optional<Screenshot> SteadyPicture(const std::string& display, const WindowGeometry& window)
{
    const auto until = std::chrono::steady_clock::now() + 20s;
    std::optional<Screenshot> last;
    while (std::chrono::steady_clock::now() < until)
    {
        std::this_thread::sleep_for(250ms);
        const std::optional<Screenshot> shot = Screenshot::Take(display);
        if (!shot)
            return std::nullopt;
        Screenshot part = Crop(*shot, window);
        if (last && Compare(*last, part).pixels == 0)
            return part;
        last = std::move(part);
    }
    return std::nullopt;
}

// A left click at a world point of a window of the game, the cursor then parked in the
// window's top right corner, where nothing answers to it.
void ClickIn(const std::string& display, const WindowGeometry& window, double worldX, double worldY)
{
    const ScreenPoint at = WorldInWindow(window, worldX, worldY);
    ClickAt(display, at.x, at.y);
    std::this_thread::sleep_for(250ms);
    Xdotool(display,
            "mousemove " + std::to_string(window.x + window.width - 8) + " " + std::to_string(window.y + 8));
}

// The game's window takes the size of `window` and shows what `fresh` shows, but for `skip`;
// the difference left when it does not within the time allowed.
Difference ExpectShows(GameSession& game, const std::string& id, const WindowGeometry& window,
                       const Screenshot& fresh, const std::string& name,
                       const std::optional<WindowGeometry>& skip = {})
{
    const auto until = std::chrono::steady_clock::now() + 20s;
    Difference d{-1, 0};
    Screenshot part;
    do
    {
        std::this_thread::sleep_for(200ms);
        const std::optional<WindowGeometry> g = GetWindowGeometry(game.Display(), id);
        if (!g || g->width != window.width || g->height != window.height)
            continue;
        const std::optional<Screenshot> shot = Screenshot::Take(game.Display());
        if (!shot)
            continue;
        part = Crop(*shot, window);
        d = Compare(part, fresh, skip);
    } while (d.pixels != 0 && std::chrono::steady_clock::now() < until);
    Save(part, name);
    EXPECT_NE(d.pixels, -1) << name << ": the window never took the size " << window.width << " x "
                            << window.height;
    EXPECT_EQ(d.pixels, 0) << name << ": pixels that differ from a fresh game's by more than "
                           << ChannelTolerance << " (the largest difference " << d.largest << ")";
    std::printf("%s: %ld pixels differ, largest difference %d\n", name.c_str(), d.pixels, d.largest);
    return d;
}

// The pictures of the main menu and of the settings screen over it, in a game started fresh
// in a server of the window's size.
struct FreshPictures
{
    Screenshot menu, settings;
};
FreshPictures FreshAt(const WindowGeometry& size, const std::string& suffix)
{
    FreshPictures fresh;
    GameSession game(size.width, size.height);
    const std::string started = game.StartToMenu();
    EXPECT_EQ(started, "");
    if (!started.empty())
        return fresh;
    const WindowGeometry whole{0, 0, size.width, size.height};
    Xdotool(game.Display(), "mousemove " + std::to_string(size.width - 8) + " 8");
    const std::optional<Screenshot> menu = SteadyPicture(game.Display(), whole);
    EXPECT_TRUE(menu) << "the fresh menu never held still";
    if (menu)
        fresh.menu = *menu, Save(fresh.menu, "FreshMenu" + suffix);
    ClickIn(game.Display(), whole, 0, -1.2);   // "Settings"
    EXPECT_TRUE(game.log.WaitFor("SCENE: [Data/Scenes/SettingMenuScene.json] loaded as the pause overlay"))
        << game.log.Tail();
    const std::optional<Screenshot> settings = SteadyPicture(game.Display(), whole);
    EXPECT_TRUE(settings) << "the fresh settings screen never held still";
    if (settings)
        fresh.settings = *settings, Save(fresh.settings, "FreshSettings" + suffix);
    return fresh;
}
}   // namespace

class ScreenModeE2E : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        full = new FreshPictures(FreshAt(FullScreen, "Full"));
        window = new FreshPictures(FreshAt(Windowed, "Window"));
    }
    static void TearDownTestSuite()
    {
        delete full;
        delete window;
    }
    void SetUp() override
    {
        if (full->menu.width == 0 || full->settings.width == 0 || window->menu.width == 0 ||
            window->settings.width == 0)
            GTEST_FAIL() << "no fresh pictures to compare with";
    }

    inline static FreshPictures *full = nullptr, *window = nullptr;
};

TEST_F(ScreenModeE2E, EveryF11SwitchShowsThePictureOfAFreshGameInThatMode)
{
    GameSession game;
    ASSERT_EQ(game.StartToMenu(), "");
    const std::string id = WaitForWindow(game.Display(), "ZOVERAV", 20s);
    ASSERT_FALSE(id.empty());
    // The keys go to the window under the pointer: it rests where the window is in both modes,
    // off every button.
    Xdotool(game.Display(), "mousemove 400 230");
    for (int round = 1; round <= 2; ++round)
    {
        const std::string n = std::to_string(round);
        PressKey(game.Display(), "F11");
        ExpectShows(game, id, Windowed, window->menu, "F11Window" + n);
        PressKey(game.Display(), "F11");
        ExpectShows(game, id, FullScreen, full->menu, "F11Full" + n);
    }
    PressKey(game.Display(), "End");
    EXPECT_TRUE(game.WaitForExit(20s));
}

TEST_F(ScreenModeE2E, EverySwitchByTheScreenSizeButtonShowsThePictureOfAFreshGameInThatMode)
{
    GameSession game;
    ASSERT_EQ(game.StartToMenu(), "");
    const std::string id = WaitForWindow(game.Display(), "ZOVERAV", 20s);
    ASSERT_FALSE(id.empty());
    ClickIn(game.Display(), FullScreen, 0, -1.2);   // "Settings"
    ASSERT_TRUE(game.log.WaitFor("SCENE: [Data/Scenes/SettingMenuScene.json] loaded as the pause overlay"))
        << game.log.Tail();
    // The button's label names the other mode: in a window it reads what a fresh game's does
    // not. The rest of the screen must be the same.
    const ScreenPoint low = WorldInWindow({0, 0, 1440, 810}, -2.1, -1.1),
                      high = WorldInWindow({0, 0, 1440, 810}, 2.1, -2.3);
    const WindowGeometry label{low.x, low.y, high.x - low.x, high.y - low.y};
    for (int round = 1; round <= 2; ++round)
    {
        const std::string n = std::to_string(round);
        ClickIn(game.Display(), FullScreen, 0, -1.7);   // the screen-size button
        ExpectShows(game, id, Windowed, window->settings, "ButtonWindow" + n, label);
        ClickIn(game.Display(), Windowed, 0, -1.7);
        ExpectShows(game, id, FullScreen, full->settings, "ButtonFull" + n);
    }
    PressKey(game.Display(), "End");
    EXPECT_TRUE(game.WaitForExit(20s));
}
