#pragma once
// What may stand between the game and a change of its current scene: the editor, while the
// scene shown holds edits not yet saved. The scene system asks it before every change, whoever
// wanted it (a button, the game system, a request, the editor's own menus), and tells it each
// time another scene has become current. A change it holds back is its own from then on: it
// asks the player and loads that scene through SceneSystem::LoadScene later, or drops it.
#include <string>

class MainScene;

class SceneChangeGuard
{
public:
    virtual ~SceneChangeGuard() = default;
    // True to let the change to that scene file happen now; false holds it back.
    virtual bool AllowSceneChange(const std::string& path) = 0;
    // The scene now current, as read from its file and before its first update; a reload of
    // the same file counts as another scene.
    virtual void SceneBecameCurrent(MainScene& scene) = 0;
};
