#pragma once
// A hidden GLFW window with an OpenGL 4.3 core context, made current and handed to the window
// and graphics systems as the game's own (GraphicsSystem::Init runs on it), so draws, the
// libraries and pixel reads work as in the game. The end shuts the graphics system down (every
// GL object and library entry goes) and destroys the window. Needs an X display.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;

class GlWindow
{
public:
    // `samples` above 0 asks for a multisampled window.
    GlWindow(int width, int height, int samples = 0);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool IsOpen() const { return window != nullptr; }
    const std::string& Error() const { return error; }

    struct Rgba
    {
        int r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Rgba&) const = default;
    };
    // One pixel of the frame being drawn (the back buffer), x from the left, y from the bottom;
    // queued draws are issued first.
    Rgba PixelAt(int x, int y) const;
    // The whole frame being drawn, RGBA, rows from the bottom; queued draws are issued first.
    std::vector<unsigned char> Pixels() const;
    void Finish() const;   // issues queued draws and waits for the GPU to complete every command

    int width, height;   // of the framebuffer: set them anew when the window is resized

private:
    GLFWwindow* window = nullptr;
    std::string error;
};

std::ostream& operator<<(std::ostream& out, const GlWindow::Rgba& p);

// A test with a fresh GlWindow of the given size and empty mesh, shader and texture libraries;
// skipped when there is no X display at all.
class GlWindowTest : public testing::Test
{
protected:
    explicit GlWindowTest(int w = 160, int h = 90) : width(w), height(h) {}
    void SetUp() override;
    void TearDown() override;

    int width, height;
    int samples = 0;   // set before SetUp for a multisampled window
    std::unique_ptr<GlWindow> gl;
};
