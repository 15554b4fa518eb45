/*
 * Builds a windowless level for bot tests in a fresh MainScene, which is installed as the scene
 * system's current scene. The constructor resets the shared program state before making that scene
 * and hooks the audio player's listener to record each sound's name and volume. The destructor
 * undoes these steps in reverse order. Terrain, bots and boxes are created either from JSON
 * descriptions or directly, then added to the scene. Run steps the entity list frame by frame, and
 * Map, Sounds and LastVolume read back the results.
 */
#include "tests/common/BotFixture.h"

#include "audio/AudioPlayer.h"
#include "game/BehaviorMonkey.h"
#include "game/PixelGrid.h"
#include "graphics/GraphicsSystem.h"
#include "scene/Entity.h"
#include "scene/EntityList.h"
#include "scene/Scene.h"
#include "scene/SceneSystem.h"
#include "tests/common/AsciiGrid.h"
#include "tests/common/ProgramState.h"

#include <memory>

namespace
{
MainScene& FreshScene()
{
    // The fixture's scene reference points at the object handed over here, so it stays valid only
    // while the scene system keeps this scene.
    SceneSystem::GetInstance().UseSceneForTest(std::make_unique<MainScene>());
    return *SceneSystem::GetInstance().CurrentScene();
}

json Place(const Vec3& at, const Vec3& scale)
{
    return {
        {"Type", "Transform"}, {"Translation", {at.x, at.y, at.z}}, {"Scale", {scale.x, scale.y, scale.z}}};
}
}   // namespace

// The comma operator resets program state before the fresh scene is made, and both happen before
// the reference member is bound.
BotFixture::BotFixture() : scene((ResetProgramState(), FreshScene()))
{
    // The listener's bool argument is ignored; every call appends one entry, so the same sound
    // played twice is recorded twice.
    AudioPlayer::GetInstance()->SetListener([this](const std::string& name, bool, float volume) {
        sounds.push_back({name, volume});
    });
}

BotFixture::~BotFixture()
{
    AudioPlayer::GetInstance()->SetListener(nullptr);
    // The test scene is detached before the shared state is reset, mirroring the constructor's
    // order.
    SceneSystem::GetInstance().UseSceneForTest(nullptr);
    ResetProgramState();
}

PixelGrid& BotFixture::Terrain(const std::vector<std::string>& rows, float cellSize, Vec2 origin)
{
    Entity* terrain = new Entity();
    terrain->Name = "Terrain";
    // The grid is released from its unique_ptr and its address kept in grid, so Map can redraw it
    // later.
    grid = AsciiGrid::Make(rows, cellSize, origin).release();
    terrain->AddComponent(grid);
    scene.AddEntity(terrain);
    return *grid;
}

PixelGrid& BotFixture::LevelTerrain(int level)
{
    const std::string name = "Level" + std::to_string(level);
    const json description = {{"Name", "Terrain"},
                              {"Components",
                               {{{"Type", "PixelGrid"},
                                 {"Source", name},
                                 {"palette", name},
                                 {"Origin", {88, 48}},
                                 {"CellSize", 8}}}}};
    Entity* terrain = Entity::CreateFromJSON(description);
    // grid is replaced whenever terrain is built, so Map draws only the most recent terrain.
    grid = terrain->GetComponent<PixelGrid>();
    scene.AddEntity(terrain);
    return *grid;
}

BehaviorMonkey& BotFixture::AddBot(const Vec3& at, int direction, const BotShape& shape)
{
    const json description = {
        {"Name", "Monkey"},
        {"Components",
         {Place(at, shape.scale),
          {{"Type", "Physics"},
           {"Acceleration", {shape.walkAcceleration, 0, 0}},
           {"Velocity", {0, shape.startFall, 0}},
           {"MaxVelocity", {shape.maxSpeed, 20, 0}},
           {"Gravity", shape.gravity}},
          {{"Type", "ColliderLine"},
           {"PixelGridCollider", true},
           {"ResolveCollision", 1},
           {"Collision Mask", {true, false, false}}},
          {{"Type", "BehaviorMonkey"}},
          {{"Type", "Sprite"}, {"Mesh", "Prim_Plane"}, {"Shader", "alpha"}, {"Texture", "White"}},
          {{"Type", "Animation"},
           {"FrameCount", 8},
           {"FrameDuration", 0.1},
           {"isRunning", true},
           {"isLooping", true},
           {"Dimensions", {8, 1}}},
          {{"Type", "AnimationSequencer"},
           {"States",
            {"Animation_Walk", "Animation_Block", "Animation_Dig", "Animation_Bridge", "Animation_Tunnel",
             "Animation_Umbrella"}}},
          {{"Type", "ButtonComponent"}}}}};
    Entity* bot = Entity::CreateFromJSON(description);
    bot->IsSpawned = true;
    BehaviorMonkey* behaviour = bot->GetComponent<BehaviorMonkey>();
    // Direction is set on the built component after creation, not through the JSON description.
    behaviour->Direction = direction;
    scene.AddEntity(bot);
    return *behaviour;
}

Entity& BotFixture::AddBox(const std::string& name, const Vec3& at, const Vec3& scale, int resolve)
{
    const json description = {{"Name", name},
                              {"Components",
                               {Place(at, scale),
                                {{"Type", "ColliderLine"},
                                 {"ResolveCollision", resolve},
                                 {"Collision Mask", {true, false, false}}}}}};
    Entity* box = Entity::CreateFromJSON(description);
    scene.AddEntity(box);
    return *box;
}

void BotFixture::Run(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        // Within each frame, every entity updates before collisions are checked, and both use the
        // same dt.
        scene.GetEntityList().Update(dt);
        scene.GetEntityList().CheckCollisions(dt);
        // The frame's debug lines (collider edges) are drawn, or without a window dropped,
        // as the editor does at the end of every frame.
        GraphicsSystem::GetInstance().DrawDebugLines();
    }
}

std::vector<std::string> BotFixture::Map() const
{
    // With no terrain built, the map is empty rather than an error.
    return grid ? AsciiGrid::Draw(*grid) : std::vector<std::string>{};
}

int BotFixture::Sounds(const std::string& name) const
{
    int count = 0;
    for (const Sound& s : sounds)
        count += s.name == name;
    return count;
}

float BotFixture::LastVolume(const std::string& name) const
{
    // The loop keeps overwriting, so the last matching entry wins and -1 survives only when no
    // entry matches.
    float volume = -1;
    for (const Sound& s : sounds)
        if (s.name == name)
            volume = s.volume;
    return volume;
}
