#pragma once
// The frame between draws, for tests that read it back as it is drawn: every queued draw reaches
// the window's framebuffer now, which shows the frame so far; what is drawn next goes on into
// the same frame, over what was drawn, as if nothing had looked.
class FrameProbe
{
public:
    static void Flush();
};
