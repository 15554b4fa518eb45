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
    std::vector<ImVec4> clips;
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (const ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer)
            clips.push_back(cmd.ClipRect);
    const ImVec2 scale = data.FramebufferScale, origin = data.DisplayPos;
    const float height = data.DisplaySize.y * scale.y;
    for (const Graphics::PixelRect& r : within)
    {
        // In the draw data's coordinates, y down.
        const ImVec4 cut{static_cast<float>(r.x0) / scale.x + origin.x,
                         (height - static_cast<float>(r.y1)) / scale.y + origin.y,
                         static_cast<float>(r.x1) / scale.x + origin.x,
                         (height - static_cast<float>(r.y0)) / scale.y + origin.y};
        size_t k = 0;
        for (int n = 0; n < data.CmdListsCount; ++n)
            for (ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer)
            {
                const ImVec4& c = clips[k++];
                cmd.ClipRect = {std::max(c.x, cut.x), std::max(c.y, cut.y), std::min(c.z, cut.z),
                                std::min(c.w, cut.w)};
            }
        render(&data);
    }
    size_t k = 0;
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer)
            cmd.ClipRect = clips[k++];
}
