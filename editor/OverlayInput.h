#pragma once
// The presses and releases of keys and mouse buttons, and the characters typed, handed to ImGui in
// the order they came, at most one change per code per frame. ImGui (1.86) reads only whether a
// key or button is down at each of its frames, so a press and release that both fall between two
// frames would never reach it: here they reach it as down in one frame and up in the next, a
// release and press again of a held key as up and then down. What comes after a change that must
// wait for the next frame waits with it, characters too: keys erasing text and the letters typed
// after them reach a field in the order they were typed.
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
    // (window pixels) when known; codes without a state, and a change to the state the code
    // already has, are ignored.
    void Note(int code, bool pressed, std::optional<ImVec2> pointer = std::nullopt);
    void NoteCharacter(unsigned int character);   // a character typed, as the window reports it
    // The waiting input goes to ImGui in order, up to the second change of one code: changes into
    // io.KeysDown or io.MouseDown (with io.MousePos where a mouse button's change was made),
    // characters into its text input; the modifier flags follow the keys. A code with a change
    // still waiting reads as ImGui was last told of it; codes with none keep what the back end
    // set. Call once a frame, after the back end's NewFrame and before ImGui::NewFrame.
    void HandOver(ImGuiIO& io);
    void Clear();   // nothing waiting, every code up

private:
    struct Event
    {
        int code = -1;   // -1: a character
        bool pressed = false;
        std::optional<ImVec2> pointer;   // a mouse button's, when known
        unsigned int character = 0;
    };
    std::deque<Event> waiting;
    bool shown[InputSystem::StateSize] = {};   // down as ImGui was last told
    bool last[InputSystem::StateSize] = {};    // down once everything waiting is handed over
};
