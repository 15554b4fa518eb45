// The real game with the editor overlay, driven by real key and mouse events: F1 draws the main
// menu bar over a running level and the level's picture, its HUD with it, below the bar; a click
// on the bar does not reach the game; and the bar's pause item holds the level still.
#include "tests/common/GameHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// Pixels that differ between two pictures inside a band of rows.
int Differences(const Screenshot& a, const Screenshot& b, int fromRow, int toRow)
{
    int count = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            const Screenshot::Rgb p = a.At(x, y), q = b.At(x, y);
            count += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return count;
}
bool Near(Screenshot::Rgb p, Screenshot::Rgb q)
{
    return std::abs(p.r - q.r) <= 8 && std::abs(p.g - q.g) <= 8 && std::abs(p.b - q.b) <= 8;
}

// Points of the top rows of a picture that stand amid a patch of one colour (so a picture drawn a
// little smaller still has that colour there), but not of the colour most of them have: the sky
// would be found below the bar whatever stood in it.
std::vector<ScreenPoint> FlatPoints(const Screenshot& picture, int rows)
{
    constexpr int Reach = 4;
    std::vector<ScreenPoint> points;
    for (int y = Reach; y < rows - Reach; y += 10)
        for (int x = Reach; x < picture.width - Reach; x += 10)
        {
            bool flat = true;
            for (int dy = -Reach; dy <= Reach && flat; ++dy)
                for (int dx = -Reach; dx <= Reach && flat; ++dx)
                    flat = Near(picture.At(x + dx, y + dy), picture.At(x, y));
            if (flat)
                points.push_back({x, y});
        }
    std::map<std::tuple<int, int, int>, int> colours;
    for (const ScreenPoint& p : points)
    {
        const Screenshot::Rgb c = picture.At(p.x, p.y);
        ++colours[{c.r, c.g, c.b}];
    }
    if (colours.empty())
        return points;
    const auto sky = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                         return a.second < b.second;
                     })->first;
    std::erase_if(points, [&](const ScreenPoint& p) {
        const Screenshot::Rgb c = picture.At(p.x, p.y);
        return std::tuple{c.r, c.g, c.b} == sky;
    });
    return points;
}

// How many of the points of `was` show their colour in `now` where `where` puts them.
template <typename Where>
int Kept(const Screenshot& was, const Screenshot& now, const std::vector<ScreenPoint>& points, Where where)
{
    int kept = 0;
    for (const ScreenPoint& p : points)
    {
        const ScreenPoint q = where(p);
        kept += Near(was.At(p.x, p.y), now.At(q.x, q.y));
    }
    return kept;
}

// Screenshots until one keeps at least nine in ten of the points where `where` puts them (the
// clock of the level may change a few); that one, or nothing after ten seconds.
template <typename Where>
std::optional<Screenshot> WaitForPicture(const std::string& display, const Screenshot& was,
                                         const std::vector<ScreenPoint>& points, Where where)
{
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        std::optional<Screenshot> now = Screenshot::Take(display);
        if (now && Kept(was, *now, points, where) * 10 >= static_cast<int>(points.size()) * 9)
            return now;
        std::this_thread::sleep_for(200ms);
    }
    return std::nullopt;
}

// The game started and its first level opened with the main menu's "Play".
void OpenFirstLevel(GameSession& game)
{
    ASSERT_EQ(game.StartToMenu(), "");
    ClickWorld(game.Display(), 0, 1.2);
    ASSERT_TRUE(game.log.WaitFor("SCENE: [Data/Scenes/LevelScene1.json] loaded")) << game.log.Tail();
}
}   // namespace

TEST(EditorE2E, WithTheMenuBarShownTheLevelsHudStandsWholeBelowIt)
{
    GameSession game;
    ASSERT_NO_FATAL_FAILURE(OpenFirstLevel(game));
    const std::string& display = game.Display();
    Xdotool(display, "mousemove 960 1070");   // over the ground, clear of every button
    std::this_thread::sleep_for(1s);
    const auto hidden = Screenshot::Take(display);
    ASSERT_TRUE(hidden);
    // The job buttons, the count board and the speed and pause buttons stand in the top rows.
    constexpr int HudRows = 130;
    const std::vector<ScreenPoint> hud = FlatPoints(*hidden, HudRows);
    ASSERT_GT(hud.size(), 100u);

    // The bar is one frame of ImGui high (the 25-pixel font with 9 pixels above and below): the
    // picture is drawn in the rows under it, as much smaller, centred across.
    constexpr int Bar = 43;
    const int width = hidden->width, height = hidden->height;
    const double s = static_cast<double>(height - Bar) / height;
    const auto belowTheBar = [&](ScreenPoint p) {
        return ScreenPoint{static_cast<int>(std::lround(width / 2.0 + (p.x - width / 2.0) * s)),
                           static_cast<int>(std::lround(Bar + p.y * s))};
    };
    PressKey(display, "F1");
    EXPECT_TRUE(WaitForPicture(display, *hidden, hud, belowTheBar))
        << "the top of the level is not below the bar";

    // Hidden again, the picture is as it was.
    PressKey(display, "F1");
    EXPECT_TRUE(WaitForPicture(display, *hidden, hud, [](ScreenPoint p) { return p; }))
        << "the level is not back where it was";

    Xdotool(display, "key End");
    const auto status = game.WaitForExit(20s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}

TEST(EditorE2E, F1ShowsTheMenuBarAndItsPauseItemHoldsTheLevel)
{
    GameSession game;
    ASSERT_NO_FATAL_FAILURE(OpenFirstLevel(game));
    const std::string& display = game.Display();
    // The level's pause button, in rows the menu bar will cover, pauses the level and resumes it.
    constexpr int PauseButtonX = 1840, UnderTheBarY = 38;
    ClickAt(display, PauseButtonX, UnderTheBarY);
    ASSERT_TRUE(game.log.WaitFor("SCENE: [Data/Scenes/PauseNoMenuScene.json] loaded")) << game.log.Tail();
    ClickAt(display, PauseButtonX, UnderTheBarY);
    ASSERT_TRUE(game.log.WaitFor("SCENE: [Data/Scenes/PauseNoMenuScene.json] closed")) << game.log.Tail();
    PressKey(display, "space");   // the hatch opens and bots walk out
    std::this_thread::sleep_for(2s);

    // The bar is drawn at the top, and the level goes on moving below it.
    constexpr int BarRows = 40, WholeWidth = 1920;
    Xdotool(display, "mousemove 1500 20");
    const auto before = Screenshot::Take(display);
    PressKey(display, "F1");
    std::this_thread::sleep_for(500ms);
    const auto withBar = Screenshot::Take(display);
    ASSERT_TRUE(before && withBar);
    EXPECT_GT(Differences(*before, *withBar, 0, BarRows), BarRows * WholeWidth / 2);
    std::this_thread::sleep_for(500ms);
    const auto stillRunning = Screenshot::Take(display);
    ASSERT_TRUE(stillRunning);
    EXPECT_GT(Differences(*withBar, *stillRunning, BarRows, 1080), 0) << "the bots walk";
    ClickAt(display, PauseButtonX, UnderTheBarY);   // now on the bar: the editor's, not the game's
    EXPECT_FALSE(game.log.WaitFor("SCENE: [Data/Scenes/PauseNoMenuScene.json] loaded", 1500ms));

    // "||", the bar's first item: game time stops, and with it every bot. A menu item acts when
    // the button is let go over it, so the pointer stays there for a few frames of this level on
    // a software renderer before it moves on.
    Xdotool(display, "mousemove 49 20");
    std::this_thread::sleep_for(300ms);
    ClickAt(display, 49, 20);
    std::this_thread::sleep_for(500ms);
    Xdotool(display, "mousemove 1500 20");
    std::this_thread::sleep_for(500ms);
    const auto paused = Screenshot::Take(display);
    ASSERT_TRUE(paused);
    // The item turned into a green ">".
    bool resumeShown = false;
    for (int y = 5; y < 35; ++y)
        for (int x = 30; x < 70; ++x)
            if (const Screenshot::Rgb p = paused->At(x, y); p.g > 200 && p.r < 100 && p.b < 100)
                resumeShown = true;
    EXPECT_TRUE(resumeShown);
    std::this_thread::sleep_for(700ms);
    const auto later = Screenshot::Take(display);
    ASSERT_TRUE(later);
    EXPECT_EQ(Differences(*paused, *later, BarRows, 1080), 0) << "nothing moves while paused";

    Xdotool(display, "key End");
    const auto status = game.WaitForExit(20s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}
