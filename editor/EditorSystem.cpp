/*
 * Runs the Dear ImGui overlay as a singleton engine system. Init builds the context and back ends
 * only when the window exists, but always installs the hooks: the assert hook, the close
 * confirmation, the scene change guard and the input callback. Each frame runs BeginFrame (back
 * end frames, queued input, ImGui frame, capture published), then Update (DrawWindows), then
 * EndFrame (modal, debug lines, overlay drawn over the game). Shutdown removes every hook first
 * and destroys the back ends and context only when Init built them.
 */
#include "editor/EditorSystem.h"

#include "editor/EditorState.h"
#include "editor/EditorWindows.h"
#include "editor/OverlayPicture.h"
#include "engine/EditorVisibility.h"
#include "engine/InputSystem.h"
#include "engine/MessagingSystem.h"
#include "engine/WindowSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Shader.h"
#include "scene/SceneSystem.h"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

EditorSystem& EditorSystem::GetInstance()
{
    static EditorSystem instance;
    return instance;
}

std::function<bool(AssertRecord)>& EditorSystem::AssertHook()
{
    // Kept apart from the instance so Shutdown can empty it and asserts can reach it through a
    // reference.
    static std::function<bool(AssertRecord)> hook;
    return hook;
}

void EditorSystem::ConfigureContext()
{
    ImGuiIO& io = ImGui::GetIO();
#ifdef IMGUI_HAS_DOCK
    io.ConfigFlags |= ImGuiConfigFlags_DockingEnable;
#endif
#ifdef IMGUI_HAS_VIEWPORT
    io.ConfigFlags |= ImGuiConfigFlags_ViewportsEnable;
#endif
    ImGui::StyleColorsClassic();
    ImGuiStyle& style = ImGui::GetStyle();
    // Triples paddings, spacings and other sizes so the overlay stays readable next to the 25
    // pixel font.
    style.ScaleAllSizes(3.0f);
    style.WindowRounding = 5.0f;   // after the scaling: not scaled
    // Full alpha makes window backgrounds opaque over the game.
    style.Colors[ImGuiCol_WindowBg].w = 1.0f;
    ImFontConfig font;
    font.SizePixels = 25.0f;
    io.Fonts->AddFontDefault(&font);
}

bool EditorSystem::Init()
{
    GLFWwindow* window = WindowSystem::GetInstance().window;
    if (window)
    {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ConfigureContext();
        // Installed after the game's own callbacks, which the back end chains to.
        ImGui_ImplGlfw_InitForOpenGL(window, true);
        // In place of the back end's, which hands characters to ImGui as they come.
        glfwSetCharCallback(window, OnCharacter);
        ImGui_ImplOpenGL3_Init("#version 330");
        // The overlay's program and font texture are made now rather than in its first frame, so
        // that the compiler and the font's pixels, which GL holds from here on, can go.
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        ImGui::GetIO().Fonts->ClearTexData();
        ReleaseShaderCompiler();
        running = true;
    }
    // Set even without a window, so asserts are still counted; the window showing them is drawn
    // only while running.
    AssertHook() = [this](AssertRecord) {
        AssertTriggered = true;
        return false;
    };
    // Every way of closing the program passes here first; unsaved edits ask before they are lost.
    WindowSystem::GetInstance().confirmClose = [] {
        // Returning false keeps the program open; the modal opens at this frame's end and carries
        // out PendingQuit once answered.
        if (!HasUnsavedChanges)
            return true;
        PendingSceneAction = PendingQuit;
        PendingSceneName.clear();
        UnsavedChangesRequested = true;
        return false;
    };
    SceneSystem::GetInstance().SetChangeGuard(&UnsavedEditsGuard());
    // Emptied before the callback is attached, so only presses from now on are handed to ImGui.
    overlayInput.Clear();
    InputSystem::GetInstance().onPressOrRelease = [this](int code, bool pressed) {
        const InputSystem& input = InputSystem::GetInstance();
        // Left empty when the input system does not yet know the pointer, so no made-up position
        // reaches ImGui.
        std::optional<ImVec2> pointer;
        if (input.pointerKnown)
            pointer = ImVec2(static_cast<float>(input.pointerX), static_cast<float>(input.pointerY));
        overlayInput.Note(code, pressed, pointer);
    };
    // Starts at normal speed, in step with EditorPaused being cleared below.
    MessagingSystem::GetInstance().Post(MessageType::Window, "forceDT: 1");
    EditorPaused = false;
    EditorStopped = false;
    return true;
}

void EditorSystem::BeginFrame()
{
    if (!running)
        return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    // Must come between the back end's NewFrame and ImGui::NewFrame, or the queued presses would
    // reach the next frame.
    HandOverInput();
    ImGui::NewFrame();
    PublishInputCapture();
}

void EditorSystem::HandOverInput() { overlayInput.HandOver(ImGui::GetIO()); }

void EditorSystem::OnCharacter(GLFWwindow*, unsigned int character)
{
    GetInstance().overlayInput.NoteCharacter(character);
}

void EditorSystem::PublishInputCapture()
{
    const ImGuiIO& io = ImGui::GetIO();
    InputSystem& input = InputSystem::GetInstance();
    input.overlayHasMouse = io.WantCaptureMouse;
    input.overlayHasKeyboard = io.WantCaptureKeyboard || io.WantTextInput;
}

void EditorSystem::Update(float)
{
    if (running)
        DrawWindows();
}

void EditorSystem::DrawWindows()
{
    // Toggles on release, so a held F1 flips visibility once.
    if (ImGui::IsKeyReleased(Key::F1))
        SetEditorVisible(!IsEditorVisible());
    if (IsEditorVisible())
        DrawMainMenuBar();
    if (ShowSceneEditor)
        DrawSceneEditorWindow();
    if (ShowImGuiDemo)
        ImGui::ShowDemoWindow();
    if (AssertTriggered)
    {
        // Has no content; its close box clears AssertTriggered through the pointer.
        ImGui::Begin("ASSERT TRIGGERED", &AssertTriggered, ImGuiWindowFlags_MenuBar);
        ImGui::End();
    }
    if (ShowCheatTerminal)
    {
        if (ImGui::Begin("Cheat Terminal", &ShowCheatTerminal))
            ImGui::Button("button", ImVec2(128, 64));
        ImGui::End();
    }
}

void EditorSystem::FinishWindows() { DrawUnsavedChangesModal(); }

void EditorSystem::EndFrame()
{
    // The modal is drawn before ImGui::Render so it belongs to this frame's draw data.
    if (running)
        FinishWindows();
    GraphicsSystem& graphics = GraphicsSystem::GetInstance();
    // Debug lines are drawn even without a context, which is all a windowless frame does.
    graphics.debugDrawing = DebugDrawing;
    graphics.DrawDebugLines();
    if (!running)
        return;
    ImGui::Render();
    // Drawn over the frame in the window, over its own parts alone: a still overlay over a still
    // game is not drawn again.
    ImDrawData* overlay = ImGui::GetDrawData();
    FrameChange& picture = WindowSystem::GetInstance().picture;
    // An empty overlay draws nothing, so the frame stays as the game left it.
    if (overlay && overlay->TotalVtxCount > 0)
    {
        const OverlayPicture seen = OverlayPicture::Of(*overlay);
        picture.NoteDigest(seen.notes);
        if (picture.Drawing())
        {
            const auto within =
                graphics.CopyFrameToWindow(seen.parts, seen.hides, seen.notes == drawnOverlay);
            // Recorded only when actually drawn, so a skipped frame cannot count as drawn.
            drawnOverlay = seen.notes;
            if (!within)
                ImGui_ImplOpenGL3_RenderDrawData(overlay);
            else
                OverlayPicture::DrawWithin(*overlay, *within, ImGui_ImplOpenGL3_RenderDrawData);
        }
    }
#ifdef IMGUI_HAS_VIEWPORT
    if (ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_ViewportsEnable)
    {
        ImGui::UpdatePlatformWindows();
        ImGui::RenderPlatformWindowsDefault();
        // Drawing the other viewports made their contexts current.
        glfwMakeContextCurrent(WindowSystem::GetInstance().window);
    }
#endif
}

void EditorSystem::Shutdown()
{
    // The hooks are removed even when no context was built, since Init installs them either way.
    WindowSystem::GetInstance().confirmClose = nullptr;
    SceneSystem::GetInstance().SetChangeGuard(nullptr);
    SceneAsEdited.Clear();
    InputSystem& input = InputSystem::GetInstance();
    input.overlayHasMouse = input.overlayHasKeyboard = false;
    input.onPressOrRelease = nullptr;
    overlayInput.Clear();
    AssertHook() = nullptr;
    // The back ends and context exist only when Init found a window.
    if (!running)
        return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    running = false;
}
