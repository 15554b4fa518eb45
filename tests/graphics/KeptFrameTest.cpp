/*
 * Checks KeptFrame::Changes, which compares the draws kept from the last frame with this frame's
 * draws, adds extra changed rectangles and weighs hiding rectangles, and returns what to draw now
 * and what is owed for later. Every result is snapped to squares of KeptFrame::Tile pixels and
 * clipped to the window. A draw is known by its notes and its rectangle, and matching follows draw
 * order, so only draws without a partner in the other list dirty their squares. A last test binds
 * a real KeptFrame target in a GL window and checks that clearing one area and copying the colour
 * to the frame shows exactly that area.
 */
#include "graphics/KeptFrame.h"
#include "tests/common/GlWindow.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Rect = Graphics::PixelRect;
using Drawn = KeptFrame::Drawn;
constexpr int Width = 320, Height = 192;   // ten squares across, six up
// One square's side; ten squares across 320 pixels and six up 192 make it 32, which the worked
// cases below rely on.
constexpr int T = KeptFrame::Tile;

// Keeps the given order, so a mismatch prints readably and a different order or split of the same
// pixels also fails.
std::string Text(const std::vector<Rect>& areas)
{
    std::ostringstream text;
    for (const Rect& r : areas)
        text << "[" << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1 << "]";
    return text.str();
}

// A draw known by `notes` over the square at column `tx`, row `ty` (a few pixels inside it).
Drawn In(uint64_t notes, int tx, int ty)
{
    // The 4 to 20 pixel inset keeps each draw inside a single square, so it dirties that square
    // alone; this needs T above 20.
    return {notes, {tx * T + 4, ty * T + 4, tx * T + 20, ty * T + 20}};
}
Rect Square(int tx, int ty, int across = 1, int up = 1)
{
    // across and up count squares, so Square(0, 0, 5) is the first five squares of row 0 as one
    // rectangle.
    return {tx * T, ty * T, (tx + across) * T, (ty + up) * T};
}
}   // namespace

TEST(KeptFrameChanges, OnlyThePixelsOfDrawsWithoutAPartnerAreDrawnAgain)
{
    // Five draws in a row over the bottom row of squares; the background spans them all.
    const Drawn background{1, {0, 0, 5 * T, T}};
    // Draws 20 and 21 share square (6, 2) on purpose, so swapping their order is a change in that
    // square alone.
    const std::vector<Drawn> kept = {background,   In(10, 0, 0), In(11, 1, 0), In(12, 2, 0),
                                     In(13, 3, 0), In(14, 4, 0), In(20, 6, 2), In(21, 6, 2)};
    // Moving draw 12 from (2, 0) to (2, 1) dirties both squares, which merge into one rectangle
    // two high; dropping 11 dirties only (1, 0) because later draws still find partners; the
    // texture part at 100..110 lies in square (3, 3) since 100 / 32 is 3; with no draws now, the
    // background's five squares and (6, 2) return; draw 77 reaches most squares, so the whole
    // window comes back once.
    struct Case
    {
        const char* name;
        std::vector<Drawn> now;
        // also holds extra changed rectangles in window pixels; expected is the redraw list in the
        // order Changes returns it.
        std::vector<Rect> also, expected;
    } cases[] = {
        {"the same draws", kept, {}, {}},
        {"one moved up a row",
         {background, In(10, 0, 0), In(11, 1, 0), In(99, 2, 1), In(13, 3, 0), In(14, 4, 0), In(20, 6, 2),
          In(21, 6, 2)},
         {},
         {Square(2, 0, 1, 2)}},
        {"one left out: those after it keep their partners",
         {background, In(10, 0, 0), In(12, 2, 0), In(13, 3, 0), In(14, 4, 0), In(20, 6, 2), In(21, 6, 2)},
         {},
         {Square(1, 0)}},
        {"one more in the middle",
         {background, In(10, 0, 0), In(11, 1, 0), In(50, 7, 3), In(12, 2, 0), In(13, 3, 0), In(14, 4, 0),
          In(20, 6, 2), In(21, 6, 2)},
         {},
         {Square(7, 3)}},
        {"two that overlap drawn the other way round",
         {background, In(10, 0, 0), In(11, 1, 0), In(12, 2, 0), In(13, 3, 0), In(14, 4, 0), In(21, 6, 2),
          In(20, 6, 2)},
         {},
         {Square(6, 2)}},
        {"a changed part of a texture", kept, {{100, 100, 110, 110}}, {Square(3, 3)}},
        {"parts outside the window are left out", kept, {{-50, -50, -1, -1}, {Width, 0, Width + 9, 9}}, {}},
        {"nothing drawn any more", {}, {}, {Square(0, 0, 5), Square(6, 2)}},
        {"a draw over most of the window: all of it, once",
         {background,
          In(10, 0, 0),
          In(11, 1, 0),
          In(12, 2, 0),
          In(13, 3, 0),
          In(14, 4, 0),
          In(20, 6, 2),
          In(21, 6, 2),
          {77, {10, 10, Width - 10, Height - 40}}},
         {},
         {{0, 0, Width, Height}}},
    };
    // No case passes a hiding rectangle, so only .now is checked here.
    for (const Case& c : cases)
        EXPECT_EQ(Text(KeptFrame::Changes(kept, c.now, c.also, {}, Width, Height).now), Text(c.expected))
            << c.name;
}

// With the window shrunk to 313 by 185, the change at 310..312, 182..184 falls in square (9, 5),
// which is cut to end at the window's edge.
TEST(KeptFrameChanges, SquaresAreGatheredIntoFewRectangles)
{
    // A 3 x 2 block, a lone square beside it, and a run that is wider than the block above it.
    const std::vector<Rect> also = {Square(1, 1, 3, 2), Square(6, 1), Square(1, 3, 4, 1)};
    // The block stays one rectangle and the lone square stays apart; the four-square run below is
    // kept separate, since joining it to the narrower block would not make a rectangle.
    EXPECT_EQ(Text(KeptFrame::Changes({}, {}, also, {}, Width, Height).now),
              Text({Square(1, 1, 3, 2), Square(6, 1), Square(1, 3, 4, 1)}));
    // The last row and column of squares are cut at the window's edge.
    EXPECT_EQ(Text(KeptFrame::Changes({}, {}, {{Width - 10, Height - 10, Width - 8, Height - 8}}, {},
                                      Width - 7, Height - 7)
                       .now),
              Text({{9 * T, 5 * T, Width - 7, Height - 7}}));
}

TEST(KeptFrameChanges, SquaresWhollyHiddenAreOwedUntilTheyShow)
{
    const Drawn background{1, {0, 0, 5 * T, T}};
    const std::vector<Drawn> kept = {background, In(10, 0, 0), In(11, 1, 0)};
    // Replacing draw 11 in square (1, 0) with 99 in (1, 1) dirties both squares; the cases differ
    // only in what hides them.
    const std::vector<Drawn> moved = {background, In(10, 0, 0),
                                      In(99, 1, 1)};   // over squares (1, 0) and (1, 1)
    struct Case
    {
        const char* name;
        std::vector<Drawn> now;
        // A square is owed only when one hiding rectangle covers it wholly, so a hider starting at
        // T + 1 leaves both squares drawn; owed squares come back through also, and are drawn once
        // no hider covers them.
        std::vector<Rect> also, hidden, drawn, owed;
    } cases[] = {
        {"a draw moved under a hiding rectangle", moved, {}, {Square(1, 0, 1, 2)}, {}, {Square(1, 0, 1, 2)}},
        {"one that leaves a pixel of them out",
         moved,
         {},
         {{T + 1, 0, 2 * T, 2 * T}},
         {Square(1, 0, 1, 2)},
         {}},
        {"one over half of them", moved, {}, {Square(0, 1, 3, 2)}, {Square(1, 0)}, {Square(1, 1)}},
        {"owed squares no longer hidden", kept, {Square(3, 2)}, {}, {Square(3, 2)}, {}},
        {"owed squares still hidden", kept, {Square(3, 2)}, {Square(2, 1, 3, 3)}, {}, {Square(3, 2)}},
        {"most of the window changed: all of it drawn at once, nothing owed",
         {background, In(10, 0, 0), In(11, 1, 0), {77, {10, 10, Width - 10, Height - 40}}},
         {},
         {Square(0, 0, 2, 2)},
         {{0, 0, Width, Height}},
         {}},
    };
    for (const Case& c : cases)
    {
        // When most of the window changed, the whole window is drawn and nothing is owed, even
        // under a hider.
        const KeptFrame::Redraw redraw = KeptFrame::Changes(kept, c.now, c.also, c.hidden, Width, Height);
        EXPECT_EQ(Text(redraw.now), Text(c.drawn)) << c.name;
        EXPECT_EQ(Text(redraw.owed), Text(c.owed)) << c.name;
    }
    // The last square, cut at the window's edge, is hidden by a rectangle that reaches the edge.
    const Rect corner{9 * T, 5 * T, Width - 7, Height - 7};
    // A hider that matches the square as cut at the edge counts as covering it wholly.
    EXPECT_EQ(Text(KeptFrame::Changes({}, {}, {corner}, {corner}, Width - 7, Height - 7).owed),
              Text({corner}));
}

namespace
{
using KeptFrameTarget = GlWindowTest;
}   // namespace

// Bind sizes the target to the window and must succeed before Clear; Delete releases it.
TEST_F(KeptFrameTarget, ClearingAnAreaTouchesItAloneAndTheCopyShowsIt)
{
    KeptFrame kept;
    ASSERT_TRUE(kept.Bind(width, height));
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // An area off the middle in both directions: a flipped row order would show elsewhere.
    const Rect area{10, 60, 30, 80};
    const float green[4] = {0, 1, 0, 1};
    kept.Clear(area, green);
    // glFinish makes the copy complete before pixels are read back.
    kept.CopyColourToFrame();
    glFinish();
    const GlWindow::Rgba red{255, 0, 0, 255}, cleared{0, 255, 0, 255};
    // The area's first pixel (10, 60) and last (29, 79) are green, so x1 and y1 are exclusive.
    EXPECT_EQ(gl->PixelAt(10, 60), cleared);
    EXPECT_EQ(gl->PixelAt(29, 79), cleared);
    // Each neighbour just outside an edge, plus two points away from the area, stays red.
    for (const auto& [x, y] : {std::pair{9, 60}, {10, 59}, {30, 79}, {29, 80}, {10, 29}, {20, 10}})
        EXPECT_EQ(gl->PixelAt(x, y), red) << x << ", " << y;
    kept.Delete();
    // Delete must leave no GL error behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
