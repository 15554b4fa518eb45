#include "editor/OverlayPicture.h"

#include "engine/FrameChange.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>

namespace
{
// The pixels a solid convex fill decides alone, added to `hides`: those whose centres lie at
// least Margin inside it (more than the rasteriser moves a corner when it rounds it to its grid),
// within `scissor`. `shape` is in framebuffer pixels, y down, of a framebuffer `height` high.
// Nothing when the shape is not convex, since its fan of triangles may then cover less.
void AddHides(const std::vector<ImVec2>& shape, const Graphics::PixelRect& scissor, int height,
              std::vector<Graphics::PixelRect>& hides)
{
    constexpr float Margin = 0.125f, Slack = 1e-3f;
    constexpr int Least = OverlayPicture::LeastHidden;
    ImVec2 low{1e30f, 1e30f}, high{-1e30f, -1e30f}, centre{0, 0};
    for (const ImVec2& p : shape)
    {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        centre = {centre.x + p.x, centre.y + p.y};
    }
    if (high.x - low.x < Least || high.y - low.y < Least)
        return;
    centre = {centre.x / static_cast<float>(shape.size()), centre.y / static_cast<float>(shape.size())};
    // Each side as the half-plane the inside lies in, normal . p >= offset, moved in by Margin.
    struct Side
    {
        float nx, ny, offset;
    };
    std::vector<Side> sides;
    float turning = 0;   // the sign every corner turns by
    const size_t n = shape.size();
    for (size_t i = 0; i < n; ++i)
    {
        const ImVec2 a = shape[i], b = shape[(i + 1) % n], c = shape[(i + 2) % n];
        const ImVec2 e{b.x - a.x, b.y - a.y}, f{c.x - b.x, c.y - b.y};
        const float length = std::sqrt(e.x * e.x + e.y * e.y);
        if (length < Slack)
            continue;   // a corner given twice
        Side side{-e.y / length, e.x / length, 0};
        side.offset = side.nx * a.x + side.ny * a.y;
        if (side.nx * centre.x + side.ny * centre.y < side.offset)
            side = {-side.nx, -side.ny, -side.offset};
        for (const ImVec2& q : shape)
            if (side.nx * q.x + side.ny * q.y < side.offset - Slack)
                return;   // a corner outside a side: not convex
        // The sides go round one way: no corner turns back or the other way.
        const float cross = e.x * f.y - e.y * f.x, along = e.x * f.x + e.y * f.y;
        if (std::fabs(cross) <= Slack * length * std::sqrt(f.x * f.x + f.y * f.y))
        {
            if (along < 0)
                return;
        }
        else if (turning * cross < 0)
            return;
        else
            turning = cross;
        sides.push_back({side.nx, side.ny, side.offset + Margin});
    }
    Graphics::PixelRect open{0, 0, 0, 0};   // rows so far with the same span
    const auto close = [&] {
        if (open.x1 - open.x0 >= Least && open.y1 - open.y0 >= Least)
            hides.push_back(open);
        open = {0, 0, 0, 0};
    };
    // The rows it reaches, within the scissor and the framebuffer.
    const float h = static_cast<float>(height),
                bottom = std::max({static_cast<float>(scissor.y0), 0.0f, h - std::ceil(high.y)}),
                top = std::min({static_cast<float>(scissor.y1), h, h - std::floor(low.y)});
    if (!(bottom < top))
        return;
    for (int y = static_cast<int>(bottom); y < static_cast<int>(top); ++y)
    {
        const float fy = static_cast<float>(height - y) - 0.5f;   // the row's centres, y down
        float left = -1e30f, right = 1e30f;
        for (const Side& s : sides)
        {
            if (std::fabs(s.nx) < 1e-6f)
            {
                if (s.ny * fy < s.offset)
                    left = 1e30f;
                continue;
            }
            const float bound = (s.offset - s.ny * fy) / s.nx;
            if (s.nx > 0)
                left = std::max(left, bound);
            else
                right = std::min(right, bound);
        }
        // Columns whose centre x + 0.5 lies in [left, right], within the scissor.
        const float first = std::max(std::ceil(left - 0.5f), static_cast<float>(scissor.x0)),
                    end = std::min(std::floor(right - 0.5f) + 1, static_cast<float>(scissor.x1));
        if (!(first < end))
        {
            close();
            continue;
        }
        const int x0 = static_cast<int>(first), x1 = static_cast<int>(end);
        if (open.y1 != y || open.x0 != x0 || open.x1 != x1)
        {
            close();
            open = {x0, y, x1, y};
        }
        open.y1 = y + 1;
    }
    close();
}

// ImGui fills a convex shape (a window's background, a button) with a fan of triangles: each
// after the first shares its first corner and starts where the one before ended. A fill is solid
// when every corner is opaque and reads the font atlas's white pixel: the back end blends it
// over what lies under it with a weight of zero.
void AddSolidFills(const ImDrawList& list, const ImDrawData& data, std::vector<Graphics::PixelRect>& hides)
{
    const ImFontAtlas* atlas = ImGui::GetCurrentContext() ? ImGui::GetIO().Fonts : nullptr;
    if (!atlas)
        return;
    const ImVec2 scale = data.FramebufferScale, origin = data.DisplayPos;
    const int height = static_cast<int>(data.DisplaySize.y * scale.y);
    const ImVec2 white = atlas->TexUvWhitePixel;
    const auto solid = [&](unsigned int v) {
        const ImDrawVert& vertex = list.VtxBuffer[static_cast<int>(v)];
        return (vertex.col >> IM_COL32_A_SHIFT & 0xFF) == 0xFF && vertex.uv.x == white.x &&
               vertex.uv.y == white.y;
    };
    const auto at = [&](unsigned int v) {
        const ImVec2 p = list.VtxBuffer[static_cast<int>(v)].pos;
        return ImVec2{(p.x - origin.x) * scale.x, (p.y - origin.y) * scale.y};
    };
    std::vector<ImVec2> shape;
    for (const ImDrawCmd& cmd : list.CmdBuffer)
    {
        if (cmd.UserCallback || cmd.ElemCount < 3 || cmd.TextureId != atlas->TexID)
            continue;
        // The scissor as the OpenGL back end sets it, rows from the bottom.
        const ImVec2 clipLow{(cmd.ClipRect.x - origin.x) * scale.x, (cmd.ClipRect.y - origin.y) * scale.y},
            clipHigh{(cmd.ClipRect.z - origin.x) * scale.x, (cmd.ClipRect.w - origin.y) * scale.y};
        if (clipHigh.x <= clipLow.x || clipHigh.y <= clipLow.y)
            continue;
        const int sx = static_cast<int>(clipLow.x),
                  sy = static_cast<int>(static_cast<float>(height) - clipHigh.y);
        const Graphics::PixelRect scissor{sx, sy, sx + static_cast<int>(clipHigh.x - clipLow.x),
                                          sy + static_cast<int>(clipHigh.y - clipLow.y)};
        unsigned int first = ~0u, last = ~0u;   // of the solid fan being gathered
        const auto fill = [&] {
            if (shape.size() >= 3)
                AddHides(shape, scissor, height, hides);
            shape.clear();
            first = last = ~0u;
        };
        for (unsigned int i = cmd.IdxOffset; i + 2 < cmd.IdxOffset + cmd.ElemCount; i += 3)
        {
            const ImDrawIdx* t = &list.IdxBuffer[static_cast<int>(i)];
            const unsigned int a = t[0] + cmd.VtxOffset, b = t[1] + cmd.VtxOffset, c = t[2] + cmd.VtxOffset;
            if (a == first && b == last && solid(c))
            {
                shape.push_back(at(c));
                last = c;
                continue;
            }
            // The fan ends; the edge fringe of an anti-aliased fill, which follows it, is not solid.
            fill();
            if (solid(a) && solid(b) && solid(c))
            {
                shape = {at(a), at(b), at(c)};
                first = a, last = c;
            }
        }
        fill();
    }
}
}   // namespace

OverlayPicture OverlayPicture::Of(const ImDrawData& data)
{
    OverlayPicture picture;
    const ImVec2 scale = data.FramebufferScale, origin = data.DisplayPos;
    const int width = static_cast<int>(data.DisplaySize.x * scale.x),
              height = static_cast<int>(data.DisplaySize.y * scale.y);
    const int size[2] = {width, height};
    uint64_t notes = FrameChange::Digest(size, sizeof size, 0);
    bool callbacks = false;
    for (int n = 0; n < data.CmdListsCount; ++n)
    {
        const ImDrawList& list = *data.CmdLists[n];
        // The commands' padding is zeroed by ImGui, so their bytes are all noted as they are.
        notes = FrameChange::Digest(list.VtxBuffer.Data, list.VtxBuffer.size_in_bytes(), notes);
        notes = FrameChange::Digest(list.IdxBuffer.Data, list.IdxBuffer.size_in_bytes(), notes);
        notes = FrameChange::Digest(list.CmdBuffer.Data, list.CmdBuffer.size_in_bytes(), notes);
        // Display coordinates, y down.
        ImVec2 low{1e30f, 1e30f}, high{-1e30f, -1e30f}, clipLow{1e30f, 1e30f}, clipHigh{-1e30f, -1e30f};
        bool draws = false;
        for (const ImDrawCmd& cmd : list.CmdBuffer)
            if (cmd.ElemCount > 0 || cmd.UserCallback)
            {
                draws = true;
                clipLow = {std::min(clipLow.x, cmd.ClipRect.x), std::min(clipLow.y, cmd.ClipRect.y)};
                clipHigh = {std::max(clipHigh.x, cmd.ClipRect.z), std::max(clipHigh.y, cmd.ClipRect.w)};
            }
        if (!draws)
            continue;
        for (const ImDrawVert& v : list.VtxBuffer)
        {
            low = {std::min(low.x, v.pos.x), std::min(low.y, v.pos.y)};
            high = {std::max(high.x, v.pos.x), std::max(high.y, v.pos.y)};
        }
        const float left = (std::max(low.x, clipLow.x) - origin.x) * scale.x,
                    right = (std::min(high.x, clipHigh.x) - origin.x) * scale.x,
                    top = (std::max(low.y, clipLow.y) - origin.y) * scale.y,
                    bottom = (std::min(high.y, clipHigh.y) - origin.y) * scale.y;
        Graphics::PixelRect r{
            static_cast<int>(std::floor(left)) - 1, height - static_cast<int>(std::ceil(bottom)) - 1,
            static_cast<int>(std::ceil(right)) + 1, height - static_cast<int>(std::floor(top)) + 1};
        r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width), std::min(r.y1, height)};
        if (r.x0 < r.x1 && r.y0 < r.y1)
            picture.parts.push_back(r);
        callbacks = callbacks || std::any_of(list.CmdBuffer.begin(), list.CmdBuffer.end(),
                                             [](const ImDrawCmd& cmd) { return cmd.UserCallback; });
        AddSolidFills(list, data, picture.hides);
    }
    picture.notes = notes;
    if (callbacks)
        picture.hides.clear();   // a callback may draw anything, any way
    return picture;
}

void OverlayPicture::DrawWithin(ImDrawData& data, const std::vector<Graphics::PixelRect>& within,
                                const std::function<void(ImDrawData*)>& render)
{
    const ImVec2 scale = data.FramebufferScale, origin = data.DisplayPos;
    const float height = data.DisplaySize.y * scale.y;
    // In the draw data's coordinates, y down.
    std::vector<ImVec4> cuts;
    for (const Graphics::PixelRect& r : within)
        cuts.push_back({static_cast<float>(r.x0) / scale.x + origin.x,
                        (height - static_cast<float>(r.y1)) / scale.y + origin.y,
                        static_cast<float>(r.x1) / scale.x + origin.x,
                        (height - static_cast<float>(r.y0)) / scale.y + origin.y});
    // Each command becomes one for each of `within` that its clip rectangle meets, clipped to
    // it, with only the triangles that reach it: a triangle wholly outside draws no pixel there,
    // and leaving it out spares the rasteriser its vertices. The rectangles are apart, so the
    // order among them does not matter; within each the commands keep theirs.
    std::vector<std::pair<ImVector<ImDrawCmd>, ImVector<ImDrawIdx>>> originals(
        static_cast<size_t>(data.CmdListsCount));
    for (int n = 0; n < data.CmdListsCount; ++n)
    {
        ImDrawList& list = *data.CmdLists[n];
        ImVector<ImDrawCmd> commands;
        ImVector<ImDrawIdx> indices;
        for (const ImDrawCmd& cmd : list.CmdBuffer)
        {
            if (cmd.UserCallback)
            {
                commands.push_back(cmd);
                continue;
            }
            for (const ImVec4& cut : cuts)
            {
                const ImVec4 clip{std::max(cmd.ClipRect.x, cut.x), std::max(cmd.ClipRect.y, cut.y),
                                  std::min(cmd.ClipRect.z, cut.z), std::min(cmd.ClipRect.w, cut.w)};
                if (clip.z <= clip.x || clip.w <= clip.y)
                    continue;
                ImDrawCmd part = cmd;
                part.ClipRect = clip;
                part.IdxOffset = static_cast<unsigned int>(indices.Size);
                // A pixel's width of slack all round against rounding.
                const ImVec4 reach{clip.x - 1 / scale.x, clip.y - 1 / scale.y, clip.z + 1 / scale.x,
                                   clip.w + 1 / scale.y};
                for (unsigned int i = cmd.IdxOffset; i + 2 < cmd.IdxOffset + cmd.ElemCount; i += 3)
                {
                    const ImDrawIdx* t = &list.IdxBuffer[static_cast<int>(i)];
                    const ImVec2 &a = list.VtxBuffer[static_cast<int>(t[0] + cmd.VtxOffset)].pos,
                                 &b = list.VtxBuffer[static_cast<int>(t[1] + cmd.VtxOffset)].pos,
                                 &c = list.VtxBuffer[static_cast<int>(t[2] + cmd.VtxOffset)].pos;
                    if (std::max({a.x, b.x, c.x}) < reach.x || std::min({a.x, b.x, c.x}) > reach.z ||
                        std::max({a.y, b.y, c.y}) < reach.y || std::min({a.y, b.y, c.y}) > reach.w)
                        continue;
                    indices.push_back(t[0]), indices.push_back(t[1]), indices.push_back(t[2]);
                }
                part.ElemCount = static_cast<unsigned int>(indices.Size) - part.IdxOffset;
                if (part.ElemCount > 0)
                    commands.push_back(part);
            }
        }
        list.CmdBuffer.swap(commands);
        list.IdxBuffer.swap(indices);
        originals[static_cast<size_t>(n)].first.swap(commands);
        originals[static_cast<size_t>(n)].second.swap(indices);
    }
    const int totalIndices = data.TotalIdxCount;
    data.TotalIdxCount = 0;
    for (int n = 0; n < data.CmdListsCount; ++n)
        data.TotalIdxCount += data.CmdLists[n]->IdxBuffer.Size;
    render(&data);
    data.TotalIdxCount = totalIndices;
    for (int n = 0; n < data.CmdListsCount; ++n)
    {
        data.CmdLists[n]->CmdBuffer.swap(originals[static_cast<size_t>(n)].first);
        data.CmdLists[n]->IdxBuffer.swap(originals[static_cast<size_t>(n)].second);
    }
}
