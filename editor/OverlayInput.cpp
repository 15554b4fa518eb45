#include "editor/OverlayInput.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <iterator>

namespace
{
bool IsModifier(int code) { return code >= GLFW_KEY_LEFT_SHIFT && code <= GLFW_KEY_RIGHT_SUPER; }

// Where ImGui keeps the code's state; null for mouse buttons it has no place for.
bool* Slot(ImGuiIO& io, int code)
{
    if (code >= InputSystem::FirstKey)
        return &io.KeysDown[code];
    return code < IM_ARRAYSIZE(io.MouseDown) ? &io.MouseDown[code] : nullptr;
}
}   // namespace

void OverlayInput::Note(int code, bool pressed, std::optional<ImVec2> pointer)
{
    if (!InputSystem::IsPolled(code) || pressed == last[code])
        return;
    last[code] = pressed;
    Event event;
    event.code = code;
    event.pressed = pressed;
    if (code < InputSystem::MouseButtons)
        event.pointer = pointer;
    waiting.push_back(event);
}

void OverlayInput::NoteCharacter(unsigned int character)
{
    Event event;
    event.character = character;
    waiting.push_back(event);
}

void OverlayInput::HandOver(ImGuiIO& io)
{
    static_assert(InputSystem::StateSize <= IM_ARRAYSIZE(io.KeysDown), "every key code has a place");
    bool changed[InputSystem::StateSize] = {};
    bool modifiers = false;
    while (!waiting.empty())
    {
        const Event& event = waiting.front();
        if (event.code < 0)
            io.AddInputCharacter(event.character);
        else if (changed[event.code])
            break;   // its next change, and all that came after it, go in the next frame
        else
        {
            changed[event.code] = true;
            shown[event.code] = event.pressed;
            modifiers |= IsModifier(event.code);
            if (bool* slot = Slot(io, event.code))
            {
                *slot = event.pressed;
                if (event.pointer)
                    io.MousePos = *event.pointer;
            }
        }
        waiting.pop_front();
    }
    // The back end has already set what is still waiting here; ImGui sees it in its turn.
    for (const Event& event : waiting)
        if (event.code >= 0 && !changed[event.code])
            if (bool* slot = Slot(io, event.code))
            {
                *slot = shown[event.code];
                modifiers |= IsModifier(event.code);
            }
    if (!modifiers)
        return;
    // As the back end sets them from the keys.
    io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
    io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
    io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
    io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
}

void OverlayInput::Clear()
{
    waiting.clear();
    std::fill(std::begin(shown), std::end(shown), false);
    std::fill(std::begin(last), std::end(last), false);
}
