/*
 * Opens a hidden GLFW window with a 4.3 core context and installs it in the WindowSystem and
 * GraphicsSystem singletons, so engine drawing runs on it as on the game's window; the destructor
 * undoes this in reverse. Pixel reads first push out draws queued by FrameProbe and then read the
 * back buffer. GlWindowTest resets the graphics system and the camera target before each test
 * builds its window, and drops the window after it.
 */
#include "tests/common/GlWindow.h"
#include "tests/common/FrameProbe.h"

#include "engine/WindowSystem.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <cstdlib>
#include <ostream>

namespace
{
// The message of the latest GLFW error, filled by the callback set in the constructor; a
// function-local static, so the capture-less lambda can reach it.
std::string& LastGlfwError()
{
    static std::string text;
    return text;
}
}   // namespace

GlWindow::GlWindow(int w, int h, int samples) : width(w), height(h)
{
    glfwSetErrorCallback(
        [](int, const char* description) { LastGlfwError() = description ? description : ""; });
    // On failure the window stays null: IsOpen is false, Error holds the reason and the destructor
    // does nothing.
    if (!glfwInit())
    {
        error = "glfwInit failed: " + LastGlfwError();
        return;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // As the game's window, with what drawing asks of it.
    const WindowSystem::FramebufferRequest request = Graphics::WindowRequest();
    // Depth and stencil sizes come from the same request the game makes, so tests draw into a
    // framebuffer of the same layout.
    glfwWindowHint(GLFW_DEPTH_BITS, request.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, request.stencilBits);
    glfwWindowHint(GLFW_SAMPLES, samples);
    window = glfwCreateWindow(width, height, "test", nullptr, nullptr);
    if (!window)
    {
        error = "no 4.3 core window: " + LastGlfwError();
        return;
    }
    glfwMakeContextCurrent(window);
    WindowSystem& windows = WindowSystem::GetInstance();
    windows.window = window;
    windows.width = width;
    windows.height = height;
    windows.totalTime = 0;
    windows.picture.Reset();   // every frame is drawn, whatever frames ran before
    // Uses the partial-present setting from the same request.
    windows.FindPartialPresent(request.partialPresents);
    // Comes last, once the context is current and the window system describes this window.
    GraphicsSystem::GetInstance().Init();
}

GlWindow::~GlWindow()
{
    // A window that never opened never initialised the graphics system, so there is nothing to
    // undo.
    if (!window)
        return;
    // Shut down while the context is still current, since deleting GL objects needs it; only then
    // is the context released and the window destroyed.
    GraphicsSystem::GetInstance().Shutdown();
    WindowSystem& windows = WindowSystem::GetInstance();
    windows.window = nullptr;
    windows.width = windows.height = 0;
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(window);
}

GlWindow::Rgba GlWindow::PixelAt(int x, int y) const
{
    FrameProbe::Flush();
    unsigned char p[4] = {};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

std::vector<unsigned char> GlWindow::Pixels() const
{
    FrameProbe::Flush();
    // Sized in size_t before multiplying: 160 x 90 gives 57600 bytes.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void GlWindow::Finish() const
{
    FrameProbe::Flush();
    glFinish();
}

std::ostream& operator<<(std::ostream& out, const GlWindow::Rgba& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

void GlWindowTest::SetUp()
{
    // GTEST_SKIP leaves SetUp here, so no window is made and gl stays null.
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    // Entries from earlier tests of this process would shift the indices this test sees.
    GraphicsSystem::GetInstance().Shutdown();
    Camera::GetInstance().SetTarget(nullptr);
    gl = std::make_unique<GlWindow>(width, height, samples);
    // Fails the test with GLFW's own error text when no window could be made.
    ASSERT_TRUE(gl->IsOpen()) << gl->Error();
}

void GlWindowTest::TearDown() { gl.reset(); }
