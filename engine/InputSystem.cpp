/*
 * Collects GLFW key, mouse button and cursor callbacks into one instance and folds them, once a
 * frame, into a state per code: 0 up, 1 the first frame down, 2 held after that. Presses and
 * releases are flagged as they arrive and read at the next poll, so a press and release between
 * two frames still gives one frame of 1. Codes the overlay has are held at 0 for the game until
 * released. The pointer is kept in window pixels and in normalised device coordinates, and every
 * callback also posts a text message. Init must run after the window exists.
 */
#include "engine/InputSystem.h"

#include "engine/MessagingSystem.h"
#include "engine/WindowSystem.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <cstdio>

namespace
{
// Example: a code down for three polls, then up, reads 1, 2, 2, 0.
void Advance(int& state, bool down) { state = down ? (state == 0 ? 1 : 2) : 0; }
}   // namespace

InputSystem& InputSystem::GetInstance()
{
    static InputSystem instance;
    return instance;
}

bool InputSystem::Init()
{
    GLFWwindow* window = WindowSystem::GetInstance().window;
    if (!window)
        return false;
    glfwSetKeyCallback(window, OnKey);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursorPos);
    return true;
}

void InputSystem::BeginFrame()
{
    const WindowSystem& windows = WindowSystem::GetInstance();
    // A zero-sized window would make the division meaningless, so the last values are kept.
    if (!windows.window || windows.width <= 0 || windows.height <= 0)
        return;
    glfwGetCursorPos(windows.window, &cursorX, &cursorY);
    cursorX /= windows.width;
    cursorY /= windows.height;
}

void InputSystem::Update(float)
{
    GLFWwindow* window = WindowSystem::GetInstance().window;
    if (!window)
        return;
    // Codes below MouseButtons are buttons, the rest keys at their GLFW codes.
    Poll([window](int code) {
        return code < MouseButtons ? glfwGetMouseButton(window, code) == GLFW_PRESS
                                   : glfwGetKey(window, code) == GLFW_PRESS;
    });
}

void InputSystem::Poll(const std::function<bool(int)>& isDown)
{
    const auto step = [&](int code, bool overlayHasIt) {
        // Reading and clearing the since-poll flags together makes each event count in exactly one
        // poll.
        const bool down = isDown(code), pressed = pressedSincePoll[code], released = releasedSincePoll[code];
        pressedSincePoll[code] = releasedSincePoll[code] = false;
        // A code the overlay has is up for the game, and stays up until released if it went down
        // meanwhile.
        swallowed[code] = (down || pressed) && ((swallowed[code] && !released) || overlayHasIt);
        // Example: the overlay takes the keyboard while a key is held; the key stays at 0 for the
        // game, even after the overlay lets go, until a release is seen.
        if (swallowed[code])
            state[code] = 0;
        else if (pressed)
            // Pressed since the last poll, perhaps released already: one frame of 1 either way,
            // unless the code was held all along.
            state[code] = state[code] != 0 && !released ? 2 : 1;
        else
            Advance(state[code], down);
    };
    for (int b = 0; b < MouseButtons; ++b)
        step(b, overlayHasMouse);
    for (int k = FirstKey; k < StateSize; ++k)
        step(k, overlayHasKeyboard);
}

void InputSystem::NoteEvent(int code, bool pressed)
{
    if (code < 0 || code >= StateSize)
        return;
    (pressed ? pressedSincePoll : releasedSincePoll)[code] = true;
    // The listener gets each change as it comes, in order, before any poll folds several into one
    // state.
    if (onPressOrRelease)
        onPressOrRelease(code, pressed);
}

void InputSystem::Reset()
{
    std::fill(std::begin(state), std::end(state), 0);
    std::fill(std::begin(swallowed), std::end(swallowed), false);
    std::fill(std::begin(pressedSincePoll), std::end(pressedSincePoll), false);
    std::fill(std::begin(releasedSincePoll), std::end(releasedSincePoll), false);
    cursorX = cursorY = 0;
    pointerKnown = false;
    pointerX = pointerY = 0;
    overlayHasMouse = overlayHasKeyboard = false;
}

int InputSystem::GetState(int code) const { return IsPolled(code) ? state[code] : 0; }

void InputSystem::OnKey(GLFWwindow*, int key, int, int action, int)
{
    // Repeats and keys below FirstKey change no state, but every key callback is still posted as
    // "key, action".
    if (key >= FirstKey && (action == GLFW_PRESS || action == GLFW_RELEASE))
        GetInstance().NoteEvent(key, action == GLFW_PRESS);
    char text[64];
    std::snprintf(text, sizeof text, "%d, %d", key, action);
    MessagingSystem::GetInstance().Post(MessageType::Input, text);
}

void InputSystem::OnMouseButton(GLFWwindow*, int button, int action, int)
{
    if (button >= 0 && button < MouseButtons && (action == GLFW_PRESS || action == GLFW_RELEASE))
        GetInstance().NoteEvent(button, action == GLFW_PRESS);
    char text[64];
    std::snprintf(text, sizeof text, "%d, %d", button, action);
    MessagingSystem::GetInstance().Post(MessageType::MouseButton, text);
}

void InputSystem::OnCursorPos(GLFWwindow*, double x, double y)
{
    const WindowSystem& windows = WindowSystem::GetInstance();
    // At zero size the event is dropped whole, so the pixel position is not updated either.
    if (windows.width <= 0 || windows.height <= 0)
        return;
    // x runs from -1 at the left edge to 1 at the right, and y is flipped so 1 is the top; on an
    // 800x600 window, (400, 150) gives (0, 0.5).
    const double ndcX = 2.0 * x / windows.width - 1.0;
    const double ndcY = 1.0 - 2.0 * y / windows.height;
    InputSystem& input = GetInstance();
    input.pointerKnown = true;
    input.pointerX = x;
    input.pointerY = y;
    // The listener runs before cursorX and cursorY change, so while it runs they still hold the
    // previous position.
    if (input.onCursorMoved)
        input.onCursorMoved(static_cast<float>(ndcX), static_cast<float>(ndcY));
    input.cursorX = ndcX;
    input.cursorY = ndcY;
    char text[128];
    std::snprintf(text, sizeof text, "%f, %f", ndcX, ndcY);
    MessagingSystem::GetInstance().Post(MessageType::Cursor, text);
}
