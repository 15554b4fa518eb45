#include "editor/OverlayPicture.h"
#include "tests/common/HeadlessImGui.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
bool Covers(const Graphics::PixelRect& r, int x, int y)
{
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}
}   // namespace

// Each ImGui window is a part around its own pixels, cut at the display; the notes stay while
// nothing changes and change with a window that moves, changes or goes.
TEST(OverlayPictureTest, PartsHoldEveryWindowsPixelsAndNotesTellAStillOverlay)
{
    HeadlessImGui imgui;   // a 1920 x 1080 display
    ImVec2 at{300, 200};
    bool second = true;
    const char* text = "still";
    imgui.body = [&] {
        ImGui::SetNextWindowPos(at);
        ImGui::SetNextWindowSize({400, 300});
        ImGui::Begin("One");
        ImGui::Text("%s", text);
        ImGui::End();
        if (second)
        {
            // Reaching past the display's bottom right corner.
            ImGui::SetNextWindowPos({1700, 950});
            ImGui::SetNextWindowSize({400, 300});
            ImGui::Begin("Two");
            ImGui::Text("corner");
            ImGui::End();
        }
    };
    const auto frame = [&] {
        imgui.Frame();
        return OverlayPicture::Of(*ImGui::GetDrawData());
    };
    frame();
    const OverlayPicture both = frame();
    ASSERT_EQ(both.parts.size(), 2u);
    const ImDrawData& data = *ImGui::GetDrawData();
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (const ImDrawVert& v : data.CmdLists[n]->VtxBuffer)
        {
            // The pixel whose centre lies nearest the vertex, rows from the bottom.
            const int x = static_cast<int>(std::floor(v.pos.x)),
                      y = 1080 - 1 - static_cast<int>(std::floor(v.pos.y));
            if (x < 0 || x >= 1920 || y < 0 || y >= 1080)
                continue;
            EXPECT_TRUE(Covers(both.parts[0], x, y) || Covers(both.parts[1], x, y)) << x << ", " << y;
        }
    // The first window's part is its rectangle, give or take the edges' fringe.
    const Graphics::PixelRect& one = both.parts[0];
    EXPECT_NEAR(one.x0, 300, 3);
    EXPECT_NEAR(one.x1, 700, 3);
    EXPECT_NEAR(one.y0, 1080 - 500, 3);
    EXPECT_NEAR(one.y1, 1080 - 200, 3);
    const Graphics::PixelRect& two = both.parts[1];
    EXPECT_EQ(two.x1, 1920) << "cut at the display";
    EXPECT_EQ(two.y0, 0);

    EXPECT_EQ(frame().notes, both.notes) << "nothing changed";
    at.x += 1;
    EXPECT_NE(frame().notes, both.notes) << "a window moved";
    at.x -= 1;
    EXPECT_EQ(frame().notes, both.notes) << "back where it was";
    text = "stall";
    EXPECT_NE(frame().notes, both.notes) << "a letter changed";
    text = "still";
    second = false;
    const OverlayPicture alone = frame();
    EXPECT_NE(alone.notes, both.notes) << "a window went";
    EXPECT_EQ(alone.parts.size(), 1u);
}
