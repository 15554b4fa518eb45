#include "editor/OverlayPicture.h"

#include "engine/FrameChange.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>

OverlayPicture OverlayPicture::Of(const ImDrawData& data)
{
    OverlayPicture picture;
    const ImVec2 scale = data.FramebufferScale, origin = data.DisplayPos;
    const int width = static_cast<int>(data.DisplaySize.x * scale.x),
              height = static_cast<int>(data.DisplaySize.y * scale.y);
    const int size[2] = {width, height};
    uint64_t notes = FrameChange::Digest(size, sizeof size, 0);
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
    }
    picture.notes = notes;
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
