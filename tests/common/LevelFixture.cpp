/*
 * Drives a level scene without a window for tests. The constructor installs a fresh MainScene for
 * the given scene file and records every sound the audio player reports; the destructor undoes
 * both and resets the shared program state. Frame updates and renders the scene's entities, ends
 * the message frame, then polls input. Hold, Release and Tap edit the down and tapped code lists
 * and poll at once.
 */
#include "tests/common/LevelFixture.h"

#include "audio/AudioPlayer.h"
#include "engine/InputSystem.h"
#include "engine/MessagingSystem.h"
#include "scene/Entity.h"
#include "scene/EntityList.h"
#include "scene/Scene.h"
#include "scene/SceneSystem.h"
#include "tests/common/ProgramState.h"

#include <algorithm>
#include <memory>

LevelFixture::LevelFixture(const std::string& sceneFile) : xdg("XDG_DATA_HOME", home.Path().c_str())
{
    ResetProgramState();
    auto scene = std::make_unique<MainScene>();
    scene->SceneFile = sceneFile;
    SceneSystem::GetInstance().UseSceneForTest(std::move(scene));
    AudioPlayer::GetInstance()->SetListener([this](const std::string& name, bool paused, float volume) {
        sounds.push_back({name, paused, volume});
    });
}

LevelFixture::~LevelFixture()
{
    // Cleared first because the listener captures this: left set, the audio player could push into
    // the sounds of a destroyed fixture.
    AudioPlayer::GetInstance()->SetListener(nullptr);
    SceneSystem::GetInstance().UseSceneForTest(nullptr);
    ResetProgramState();
}

void LevelFixture::WriteArchetype(const nlohmann::json& entity)
{
    // at throws if the JSON has no Name; the file is written indented by two spaces.
    data.Write("Entities/" + entity.at("Name").get<std::string>() + ".json", entity.dump(2));
}

void LevelFixture::RemoveArchetype(const std::string& name) { data.Remove("Entities/" + name + ".json"); }

Entity* LevelFixture::Add(const nlohmann::json& entity)
{
    Entity* made = Entity::CreateFromJSON(entity);
    Scene().AddEntity(made);
    return made;
}

void LevelFixture::Frame(float dt)
{
    Scene().entities.Update(dt);
    Scene().entities.Render();
    MessagingSystem::GetInstance().EndFrame();
    Poll();
}

void LevelFixture::Poll()
{
    InputSystem::GetInstance().Poll([this](int code) {
        // A code reads as down if it is held or was tapped since the last poll.
        return std::find(down.begin(), down.end(), code) != down.end() ||
               std::find(tapped.begin(), tapped.end(), code) != tapped.end();
    });
    // Clearing after the poll makes a tap last one poll: Tap polls with it down, and the next
    // Frame's poll sees it up.
    tapped.clear();
}

void LevelFixture::Hold(int code)
{
    down.push_back(code);
    Poll();
}

void LevelFixture::Release(int code)
{
    down.erase(std::remove(down.begin(), down.end(), code), down.end());
    Poll();
}

void LevelFixture::Tap(int code)
{
    tapped.push_back(code);
    Poll();
}

MainScene& LevelFixture::Scene() const { return *SceneSystem::GetInstance().CurrentScene(); }

std::vector<Entity*> LevelFixture::Named(const std::string& entityName) const
{
    std::vector<Entity*> found;
    // Null entries in the entity list are skipped.
    for (Entity* e : Scene().entities.GetEntities())
        if (e && e->Name == entityName)
            found.push_back(e);
    return found;
}

size_t LevelFixture::Count(const std::string& entityName) const { return Named(entityName).size(); }

size_t LevelFixture::SoundsNamed(const std::string& sound) const
{
    // Counts every recorded request of that name, paused or not.
    return std::count_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == sound; });
}
