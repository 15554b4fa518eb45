// The presses and releases handed to ImGui: each change of a key or button reaches it in its own
// frame and in order, however many fell between two frames.
#include "editor/OverlayInput.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <string>
#include <vector>

namespace
{
constexpr bool Press = true, Release = false;

bool Down(const ImGuiIO& io, int code)
{
    return code < InputSystem::MouseButtons ? io.MouseDown[code] : io.KeysDown[code];
}

TEST(OverlayInput, EveryChangeBetweenTwoFramesReachesImGuiInItsOwnFrame)
{
    struct Case
    {
        const char* what;
        int code;
        std::vector<std::vector<bool>> before;   // the events before each frame
        std::string down;                        // as ImGui sees the code in each frame
    };
    const Case cases[] = {
        {"a tap", GLFW_KEY_ENTER, {{Press, Release}, {}, {}}, "100"},
        {"a press held", GLFW_KEY_ENTER, {{Press}, {}, {Release}, {}}, "1100"},
        {"let go and pressed again while held", GLFW_KEY_A, {{Press}, {Release, Press}, {}, {}}, "1011"},
        {"two taps", GLFW_KEY_BACKSPACE, {{Press, Release, Press, Release}, {}, {}, {}, {}}, "10100"},
        {"a tap while one waits", GLFW_KEY_A, {{Press, Release}, {Press, Release}, {}, {}, {}}, "10100"},
        {"a release of a key never pressed", GLFW_KEY_A, {{Release}, {}}, "00"},
        {"a mouse tap", GLFW_MOUSE_BUTTON_LEFT, {{Press, Release}, {}}, "10"},
        {"a double click", GLFW_MOUSE_BUTTON_RIGHT, {{Press, Release, Press, Release}, {}, {}, {}}, "1010"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OverlayInput input;
        ImGuiIO io;
        std::string seen;
        for (const std::vector<bool>& events : c.before)
        {
            for (bool pressed : events)
                input.Note(c.code, pressed);
            input.HandOver(io);
            seen += Down(io, c.code) ? '1' : '0';
        }
        EXPECT_EQ(seen, c.down);
    }
}

// The pointer moved on between a button's change and the frame that hands it over: ImGui sees the
// change where it was made, and the pointer where the back end finds it once nothing waits.
TEST(OverlayInput, AButtonsChangeIsSeenWhereThePointerStoodWhenItWasMade)
{
    OverlayInput input;
    ImGuiIO io;
    const ImVec2 item(40, 30), away(900, 700), moved(500, 500);
    input.Note(GLFW_MOUSE_BUTTON_LEFT, Press, item);
    input.Note(GLFW_MOUSE_BUTTON_LEFT, Release, moved);
    io.MousePos = away;   // as the back end set it
    input.HandOver(io);
    EXPECT_TRUE(io.MouseDown[0]);
    EXPECT_EQ(io.MousePos.x, item.x);
    EXPECT_EQ(io.MousePos.y, item.y);
    io.MousePos = away;
    input.HandOver(io);
    EXPECT_FALSE(io.MouseDown[0]);
    EXPECT_EQ(io.MousePos.x, moved.x);
    io.MousePos = away;
    input.HandOver(io);
    EXPECT_EQ(io.MousePos.x, away.x) << "nothing waits";

    // Where the pointer was not known, and for keys, the back end's place stays.
    input.Note(GLFW_MOUSE_BUTTON_LEFT, Press);
    input.Note(GLFW_KEY_A, Press);
    input.HandOver(io);
    EXPECT_TRUE(io.MouseDown[0] && io.KeysDown[GLFW_KEY_A]);
    EXPECT_EQ(io.MousePos.x, away.x);
}

TEST(OverlayInput, ModifiersFollowTheKeysAndUntouchedCodesKeepWhatTheBackEndSet)
{
    OverlayInput input;
    ImGuiIO io;
    io.KeysDown[GLFW_KEY_X] = true;   // held, as the back end saw it
    io.MouseDown[2] = true;
    // Control+A tapped as one chord between two frames.
    for (const auto& [code, pressed] :
         {std::pair{GLFW_KEY_LEFT_CONTROL, Press}, std::pair{GLFW_KEY_A, Press},
          std::pair{GLFW_KEY_A, Release}, std::pair{GLFW_KEY_LEFT_CONTROL, Release}})
        input.Note(code, pressed);
    input.HandOver(io);
    EXPECT_TRUE(io.KeyCtrl && io.KeysDown[GLFW_KEY_A]) << "the chord, in one frame";
    EXPECT_FALSE(io.KeyShift || io.KeyAlt || io.KeySuper);
    input.HandOver(io);
    EXPECT_FALSE(io.KeyCtrl || io.KeysDown[GLFW_KEY_A]);
    EXPECT_TRUE(io.KeysDown[GLFW_KEY_X] && io.MouseDown[2]);

    // Buttons ImGui has no place for, and codes without a state, are left out.
    for (int code : {7, 20, -1, InputSystem::StateSize})
    {
        input.Note(code, Press);
        input.Note(code, Release);
    }
    input.HandOver(io);
    input.HandOver(io);
    EXPECT_TRUE(io.KeysDown[GLFW_KEY_X] && io.MouseDown[2]);
    EXPECT_FALSE(io.KeysDown[20]);
}
}   // namespace
