#pragma once
// What decides the editor overlay's pixels and where they fall, read off one frame's ImGui draw
// data. The overlay is drawn straight into the window over the game's frame: the window is told
// which of its pixels the overlay covers, to show them and to give them the game's pixels back
// when the overlay moves or goes, and the frame's notes tell a still overlay from a changed one.
#include "graphics/Graphics.h"

#include <cstdint>
#include <functional>
#include <vector>

struct ImDrawData;

struct OverlayPicture
{
    // A digest of the display's size and of every vertex, index and command (clip rectangle,
    // texture) of the draw data: two draw data with the same notes draw the same pixels.
    uint64_t notes = 0;
    // The window pixels it may touch, rows from the bottom: one rectangle for each draw list (an
    // ImGui window, the menu bar) around its vertices within its clip rectangles, a pixel wider
    // on every side, cut at the display; none for a list that draws nothing.
    std::vector<Graphics::PixelRect> parts;
    // The window pixels, rows from the bottom, whose colour it decides alone, whatever lies under
    // them: within its solid fills (a window's opaque background), and within the scissor the
    // OpenGL back end draws each with. Rectangles less than LeastHidden pixels either way, which
    // would spare too little to matter, are left out; so is all of it when a draw list has a
    // callback of its own.
    std::vector<Graphics::PixelRect> hides;
    static constexpr int LeastHidden = 32;

    static OverlayPicture Of(const ImDrawData& data);
    // Draws it with one call of `render` within `within` (window pixels, apart from each other)
    // alone: each command once for each of them that it meets, its clip rectangle cut to it and
    // its triangles to those that reach it. The draw data is as it was afterwards.
    static void DrawWithin(ImDrawData& data, const std::vector<Graphics::PixelRect>& within,
                           const std::function<void(ImDrawData*)>& render);
};
