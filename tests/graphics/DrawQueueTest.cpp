// The draw queue on a real context: which pixels a queued request says it surely covers.
#include "graphics/DrawQueue.h"
#include "graphics/MeshLibrary.h"
#include "graphics/Shader.h"
#include "graphics/ShaderLibrary.h"
#include "graphics/TextureLibrary.h"
#include "tests/common/GlWindow.h"
#include "tests/common/TestDataFolder.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using DrawQueueCovers = GlWindowTest;   // 160 x 90

std::string Text(const Graphics::PixelRect& r)
{
    std::ostringstream text;
    text << "[" << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1 << "]";
    return text.str();
}
}   // namespace

// A quad in clip space (the identity camera) of an opaque picture, drawn by the game's own
// shader: it covers the pixels whose centres lie inside it when it is opaque, square to the
// window, facing the eye and before the far plane, and then every one of them shows it.
TEST_F(DrawQueueCovers, AnOpaqueQuadSquareToTheWindowCoversThePixelsInsideIt)
{
    TestDataFolder data;
    const unsigned char wall[] = {200, 40, 90, 255, 200, 40, 90, 255, 200, 40, 90, 255, 200, 40, 90, 255};
    data.WritePng("Textures/Wall.png", 2, 2, 4, wall);
    const int plane = MeshLibrary::GetInstance().FindOrLoad("Prim_Plane");
    const int shaderIndex = ShaderLibrary::GetInstance().FindOrLoad("base");
    const int texture = TextureLibrary::GetInstance().FindOrLoad("Wall");
    Shader* shader = ShaderLibrary::GetInstance().Prepare(shaderIndex);
    const Mesh* mesh = MeshLibrary::GetInstance().Get(plane);
    ASSERT_TRUE(shader && shader->IsUsable() && mesh && mesh->IsQuad());
    DrawQueue::Look look;
    look.program = shader->program;
    look.samplesTexture = true;
    look.texture = TextureLibrary::GetInstance().GlId(texture);
    look.wrap = GL_REPEAT;
    look.filter = GL_NEAREST;
    look.blend = false;
    const Matrix4 half = Matrix4::Scale({0.5f, 0.5f, 1});   // device -0.25 to 0.25 both ways
    const struct
    {
        const char* name;
        Matrix4 model;
        bool opaque;
        Graphics::PixelRect covers;
    } cases[] = {
        // x (-0.25 .. 0.25 + 1) * 80 = 60 .. 100, y * 45 = 33.75 .. 56.25: centres 34.5 to 55.5.
        {"square in the middle", half, true, {60, 34, 100, 56}},
        {"not opaque", half, false, {}},
        {"turned", Matrix4::Multiply(Matrix4::Rotation(30, {0, 0, 1}), half), false, {}},
        {"turned, opaque", Matrix4::Multiply(Matrix4::Rotation(30, {0, 0, 1}), half), true, {}},
        {"mirrored, facing away", Matrix4::Scale({-0.5f, 0.5f, 1}), true, {}},
        {"beyond the far plane", Matrix4::Multiply(Matrix4::Translation({0, 0, 1.5f}), half), true, {}},
        {"reaching past the window's edge",
         Matrix4::Multiply(Matrix4::Translation({0.9f, 0, 0}), half),
         true,
         {132, 34, 160, 56}},
    };
    DrawQueue queue;
    queue.Init();
    const float tint[3] = {1, 1, 1};
    for (const auto& c : cases)
    {
        look.opaque = c.opaque;
        queue.Add(look, *mesh, Matrix4::Identity(), c.model, nullptr, tint);
        const Graphics::PixelRect covers = queue.Requests().back().covers;
        EXPECT_EQ(Text(covers), Text(c.covers)) << c.name;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        queue.Flush();
        const std::vector<unsigned char> pixels = gl->Pixels();
        for (int y = covers.y0; y < covers.y1; ++y)
            for (int x = covers.x0; x < covers.x1; ++x)
            {
                const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                ASSERT_TRUE(p[0] == 200 && p[1] == 40 && p[2] == 90)
                    << c.name << ": not drawn at " << x << ", " << y;
            }
    }
    queue.Shutdown();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
