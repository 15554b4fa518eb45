#pragma once
// The presses and releases of keys and mouse buttons, handed to ImGui one change per code per
// frame, in the order they came. ImGui (1.86) reads only whether a key or button is down at each
// of its frames, so a press and release that both fall between two frames would never reach it:
// here they reach it as down in one frame and up in the next, a release and press again of a held
// key as up and then down, and a change that comes while others of its code wait follows them.
// Codes are the input system's: mouse buttons 0..7 (ImGui has 0..4) and keys at their GLFW codes.
#include "engine/InputSystem.h"

struct ImGuiIO;

class OverlayInput
{
public:
    // A press (true) or release as the window reports it; codes without a state are ignored.
    void Note(int code, bool pressed);
    // The next change of every code that has one waiting goes into io.KeysDown or io.MouseDown,
    // and the modifier flags follow the keys; codes with none keep what the back end set. Call
    // once a frame, after the back end's NewFrame and before ImGui::NewFrame.
    void HandOver(ImGuiIO& io);
    void Clear();   // nothing waiting, every code up

private:
    struct Code
    {
        bool shown = false;   // down as ImGui was last told
        int waiting = 0;      // changes noted and not handed over: each flips `shown`
    };
    Code codes[InputSystem::StateSize];
};
