#pragma once
// The presses and releases of keys and mouse buttons, handed to ImGui one change per code per
// frame, in the order they came. ImGui (1.86) reads only whether a key or button is down at each
// of its frames, so a press and release that both fall between two frames would never reach it:
// here they reach it as down in one frame and up in the next, a release and press again of a held
// key as up and then down, and a change that comes while others of its code wait follows them.
// Codes are the input system's: mouse buttons 0..7 (ImGui has 0..4) and keys at their GLFW codes.
// A mouse button's change comes with where the pointer stood when it happened, and ImGui sees the
// pointer there in the change's frame: a click is taken where it was made, even when the pointer
// moved on before the frame that hands its release over.
#include "engine/InputSystem.h"

#include <deque>
#include <imgui.h>
#include <optional>

class OverlayInput
{
public:
    // A press (true) or release as the window reports it, with where the pointer stood then
    // (window pixels) when known; codes without a state are ignored.
    void Note(int code, bool pressed, std::optional<ImVec2> pointer = std::nullopt);
    // The next change of every code that has one waiting goes into io.KeysDown or io.MouseDown,
    // the modifier flags follow the keys and io.MousePos goes where a mouse button's change was
    // made; codes with none keep what the back end set. Call once a frame, after the back end's
    // NewFrame and before ImGui::NewFrame.
    void HandOver(ImGuiIO& io);
    void Clear();   // nothing waiting, every code up

private:
    struct Code
    {
        bool shown = false;   // down as ImGui was last told
        int waiting = 0;      // changes noted and not handed over: each flips `shown`
    };
    Code codes[InputSystem::StateSize];
    // Where the pointer stood at each waiting change of a mouse button, oldest first.
    std::deque<std::optional<ImVec2>> pointers[InputSystem::MouseButtons];
};
