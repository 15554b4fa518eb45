#include "editor/OverlayInput.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

void OverlayInput::Note(int code, bool pressed, std::optional<ImVec2> pointer)
{
    if (!InputSystem::IsPolled(code))
        return;
    Code& c = codes[code];
    const bool last = c.shown != (c.waiting % 2 == 1);   // as it stands once all waiting are shown
    if (pressed == last)
        return;
    ++c.waiting;
    if (code < InputSystem::MouseButtons)
        pointers[code].push_back(pointer);
}

void OverlayInput::HandOver(ImGuiIO& io)
{
    static_assert(InputSystem::StateSize <= IM_ARRAYSIZE(io.KeysDown), "every key code has a place");
    bool modifiers = false;
    for (int code = 0; code < InputSystem::StateSize; ++code)
    {
        Code& c = codes[code];
        if (c.waiting == 0)
            continue;
        c.shown = !c.shown;
        --c.waiting;
        if (code >= InputSystem::FirstKey)
        {
            io.KeysDown[code] = c.shown;
            modifiers |= code >= GLFW_KEY_LEFT_SHIFT && code <= GLFW_KEY_RIGHT_SUPER;
        }
        else
        {
            const std::optional<ImVec2> pointer = pointers[code].front();
            pointers[code].pop_front();
            if (code >= IM_ARRAYSIZE(io.MouseDown))
                continue;
            io.MouseDown[code] = c.shown;
            if (pointer)
                io.MousePos = *pointer;
        }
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
    for (Code& c : codes)
        c = Code{};
    for (auto& waiting : pointers)
        waiting.clear();
}
