/*
 * Sends every queued draw to the framebuffer; while a frame is open, presents it whole and rebinds
 * the kept target at window size.
 */
#include "tests/common/FrameProbe.h"

#include "engine/WindowSystem.h"
#include "graphics/GraphicsSystem.h"

void FrameProbe::Flush()
{
    GraphicsSystem& graphics = GraphicsSystem::GetInstance();
    graphics.IssueAll();
    if (graphics.ready && graphics.framing)
    {
        graphics.CopyWholeFrame();
        WindowSystem& windows = WindowSystem::GetInstance();
        windows.PresentWhole();
        graphics.kept.Bind(windows.width, windows.height);
    }
}
