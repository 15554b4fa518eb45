#include "editor/OverlayPicture.h"
#include "tests/common/GlWindow.h"
#include "tests/common/HeadlessImGui.h"

#include <GL/glew.h>
#include <algorithm>
#include <array>
#include <backends/imgui_impl_opengl3.h>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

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

namespace
{
// Which triangles, in order, cover each pixel centre of the display within `rects` when `data`
// is drawn (clip rectangles applied): the same lists, the same pixels. A triangle is known by
// its list and its three vertices.
using Cover = std::vector<std::array<int, 4>>;
std::map<std::pair<int, int>, Cover> Covers(const ImDrawData& data,
                                            const std::vector<Graphics::PixelRect>& rects, int height)
{
    std::map<std::pair<int, int>, Cover> covers;
    const auto side = [](ImVec2 a, ImVec2 b, ImVec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    for (int n = 0; n < data.CmdListsCount; ++n)
    {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer)
            for (unsigned int i = cmd.IdxOffset; i + 2 < cmd.IdxOffset + cmd.ElemCount; i += 3)
            {
                int v[3];
                ImVec2 p[3];
                for (int k = 0; k < 3; ++k)
                {
                    v[k] = static_cast<int>(list.IdxBuffer[static_cast<int>(i) + k] + cmd.VtxOffset);
                    p[k] = list.VtxBuffer[v[k]].pos;
                }
                const float x0 = std::max(std::min({p[0].x, p[1].x, p[2].x}), cmd.ClipRect.x),
                            x1 = std::min(std::max({p[0].x, p[1].x, p[2].x}), cmd.ClipRect.z),
                            y0 = std::max(std::min({p[0].y, p[1].y, p[2].y}), cmd.ClipRect.y),
                            y1 = std::min(std::max({p[0].y, p[1].y, p[2].y}), cmd.ClipRect.w);
                for (const Graphics::PixelRect& r : rects)
                    for (int y = std::max(r.y0, height - static_cast<int>(y1) - 1);
                         y < std::min(r.y1, height - static_cast<int>(y0) + 1); ++y)
                        for (int x = std::max(r.x0, static_cast<int>(x0) - 1);
                             x < std::min(r.x1, static_cast<int>(x1) + 1); ++x)
                        {
                            const ImVec2 c{static_cast<float>(x) + 0.5f,
                                           static_cast<float>(height - y) - 0.5f};
                            if (c.x < cmd.ClipRect.x || c.x >= cmd.ClipRect.z || c.y < cmd.ClipRect.y ||
                                c.y >= cmd.ClipRect.w)
                                continue;
                            const float s0 = side(p[0], p[1], c), s1 = side(p[1], p[2], c),
                                        s2 = side(p[2], p[0], c);
                            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0))
                                covers[{x, y}].push_back({n, v[0], v[1], v[2]});
                        }
            }
    }
    return covers;
}
}   // namespace

// Drawn within a few rectangles, the overlay covers each of their pixels with the triangles
// that cover it when drawn whole, in the same order, and nothing outside them; it hands the
// rasteriser far fewer triangles than the whole, and the draw data is left as it was.
TEST(OverlayPictureTest, DrawnWithinRectanglesItCoversThemAsTheWholeDoesAndNothingElse)
{
    HeadlessImGui imgui;   // a 1920 x 1080 display
    imgui.body = [] {
        ImGui::SetNextWindowPos({300, 200});
        ImGui::SetNextWindowSize({400, 300});
        ImGui::Begin("One");
        for (int i = 0; i < 12; ++i)
            ImGui::Text("Line %d of a window full of text", i);
        ImGui::Button("A button");
        ImGui::End();
        ImGui::SetNextWindowPos({600, 350});
        ImGui::SetNextWindowSize({300, 200});
        ImGui::Begin("Two, over one");
        ImGui::Text("over the first window");
        ImGui::End();
    };
    imgui.Frame();
    imgui.Frame();
    ImDrawData& data = *ImGui::GetDrawData();
    const OverlayPicture before = OverlayPicture::Of(data);
    // Window pixels, rows from the bottom: across the first window's text, over both windows
    // where they overlap, at the edge of the second, and where neither is.
    const std::vector<Graphics::PixelRect> within = {{320, 1080 - 330, 420, 1080 - 300},
                                                     {640, 1080 - 420, 720, 1080 - 380},
                                                     {880, 1080 - 560, 920, 1080 - 520},
                                                     {1500, 100, 1540, 130}};
    const std::vector<Graphics::PixelRect> display = {{0, 0, 1920, 1080}};
    const auto whole = Covers(data, within, 1080);
    ASSERT_GT(whole.size(), 1000u) << "too little covered to tell";
    int calls = 0;
    size_t wholeIndices = 0, drawnIndices = 0;
    for (int n = 0; n < data.CmdListsCount; ++n)
        wholeIndices += static_cast<size_t>(data.CmdLists[n]->IdxBuffer.Size);
    OverlayPicture::DrawWithin(data, within, [&](ImDrawData* drawn) {
        ++calls;
        EXPECT_TRUE(Covers(*drawn, display, 1080) == whole) << "the same triangles over the same pixels";
        for (int n = 0; n < drawn->CmdListsCount; ++n)
            for (const ImDrawCmd& cmd : drawn->CmdLists[n]->CmdBuffer)
                drawnIndices += cmd.ElemCount;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_LT(drawnIndices * 4, wholeIndices) << "the triangles far from the rectangles were drawn";
    EXPECT_EQ(OverlayPicture::Of(data).notes, before.notes) << "the draw data as it was";
}

namespace
{
class OverlayOverAFrame : public GlWindowTest
{
protected:
    OverlayOverAFrame() : GlWindowTest(480, 270) {}
};

}   // namespace

// Drawn by the editor's back end over two frames that differ in every channel, the overlay gives
// the same pixels wherever it says it hides the frame: within its opaque window, whose body it
// hides nearly all of, but not its title bar, a see-through window or the fringe of either.
TEST_F(OverlayOverAFrame, WhereItHidesTheFrameItsPixelsAreItsOwn)
{
    HeadlessImGui imgui;
    ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330"));
    imgui.body = [] {
        ImGui::SetNextWindowPos({40, 20});
        ImGui::SetNextWindowSize({300, 200});
        ImGui::Begin("Opaque");
        ImGui::Text("Text over an opaque background");
        ImGui::Button("A button", {200, 40});
        ImGui::End();
        ImGui::SetNextWindowPos({300, 100});
        ImGui::SetNextWindowSize({160, 150});
        ImGui::SetNextWindowBgAlpha(0.5f);
        ImGui::Begin("See-through");
        ImGui::Text("over both");
        ImGui::End();
    };
    ImGui_ImplOpenGL3_NewFrame();
    imgui.Frame();
    imgui.Frame();
    ImDrawData& data = *ImGui::GetDrawData();
    const OverlayPicture picture = OverlayPicture::Of(data);
    // The window's pixels after the overlay is drawn by the editor's back end over a frame
    // cleared to `under`.
    const auto drawnOver = [&](float r, float g, float b) {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(&data);
        return gl->Pixels();
    };
    const std::vector<unsigned char> overRed = drawnOver(1, 0, 0), overCyan = drawnOver(0, 1, 1);
    ImGui_ImplOpenGL3_Shutdown();

    const auto same = [&](int x, int y) {
        const size_t at = (static_cast<size_t>(y) * width + x) * 4;
        return std::equal(&overRed[at], &overRed[at] + 3, &overCyan[at]);
    };
    long hidden = 0, differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool hides = std::any_of(picture.hides.begin(), picture.hides.end(),
                                           [&](const Graphics::PixelRect& r) { return Covers(r, x, y); });
            if (hides)
            {
                ++hidden;
                ASSERT_TRUE(same(x, y)) << "the frame shows through at " << x << ", " << y;
            }
            differing += !same(x, y);
        }
    // The opaque window's body: below its title bar, less its rounded bottom corners.
    const int titleBar = static_cast<int>(ImGui::GetFrameHeight());
    const Graphics::PixelRect body{40 + 5, height - 220 + 5, 340 - 5, height - 20 - titleBar};
    long bodyHidden = 0;
    for (int y = body.y0; y < body.y1; ++y)
        for (int x = body.x0; x < body.x1; ++x)
            bodyHidden += std::any_of(picture.hides.begin(), picture.hides.end(),
                                      [&](const Graphics::PixelRect& r) { return Covers(r, x, y); });
    EXPECT_GT(bodyHidden * 10, 9L * (body.x1 - body.x0) * (body.y1 - body.y0)) << "its body is hidden";
    EXPECT_GT(differing, 1000) << "the title bars and the see-through window show the frame";
    EXPECT_GT(hidden, 0);
}
