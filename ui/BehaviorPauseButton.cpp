#include "ui/BehaviorPauseButton.h"

#include "audio/AudioPlayer.h"
#include "engine/DataPath.h"
#include "engine/MessagingSystem.h"
#include "engine/TraceSystem.h"
#include "scene/Entity.h"
#include "scene/LevelProgress.h"
#include "scene/SceneSystem.h"
#include "ui/BehaviorHowToPlayDisplayer.h"
#include "ui/BehaviorLevelSelectTint.h"
#include "ui/BehaviorSliderButton.h"

#include <algorithm>

namespace
{
constexpr const char* LevelLoaderScene = "Data/Scenes/LevelLoaderScene.json";

void Grey(Entity* entity, float level) { TintSprite(entity, level, level, level); }

// Marks the current scene complete with a next scene for the game system to load.
void MoveTo(const std::string& next)
{
    if (Scene* scene = SceneSystem::GetInstance().CurrentScene())
    {
        scene->NextScene = next;
        scene->IsComplete = true;
    }
}

// The scene file a level button names: "LoadLevelScene3Button" gives "Data/Scenes/LevelScene3.json".
std::string LevelButtonScene(const std::string& name)
{
    const std::string stem = name.substr(0, name.find("Button"));
    return stem.size() > 4 ? "Data/Scenes/" + stem.substr(4) + ".json" : "";
}

// A level button's level when it is unlocked; a locked one only sounds so.
void LoadLevel(const std::string& buttonName)
{
    const std::string level = LevelButtonScene(buttonName);
    if (!level.empty() && IsLevelUnlocked(BehaviorLevelSelectTint::LevelNumberOf(level)))
        MoveTo(level);
    else
        AudioPlayer::GetInstance()->PlaySound("Locked", false, 1.0f);
}

void TogglePause(SceneSystem::PauseKind kind) { SceneSystem::GetInstance().TogglePause(kind); }

// At the main menu the overlay closes; elsewhere the pause menu comes back (or closes when it is
// the one shown).
void Resume()
{
    const Scene* scene = SceneSystem::GetInstance().CurrentScene();
    const bool atMainMenu = scene && SamePath(scene->SceneFile, SceneSystem::MainMenuScene);
    TogglePause(atMainMenu ? SceneSystem::NotPaused : SceneSystem::MenuPause);
}

// In a paused level back to the main menu; elsewhere the game ends.
void ConfirmYes()
{
    if (SceneSystem::GetInstance().PauseShown() != SceneSystem::NotPaused)
        MoveTo(SceneSystem::MainMenuScene);
    else
        MessagingSystem::GetInstance().Post(MessageType::Window, "shutdown");
}

// Turns to the page after or before the shown one, when there is such a page.
void TurnPage(bool forward)
{
    using Pages = BehaviorHowToPlayDisplayer;
    const bool exists = forward ? Pages::CurrentPage + 1 < Pages::PageCount
                                : Pages::CurrentPage > 0 && Pages::CurrentPage <= Pages::PageCount;
    if (!exists)
        return;
    Pages::CurrentPage = forward ? Pages::CurrentPage + 1 : Pages::CurrentPage - 1;
    Pages::Changed = true;
}

// The buttons known by their exact name. Names not listed are tried as level buttons
// ("LoadLevelScene..."), then as how-to-play actions ("...HowToPlay...Button").
struct NamedAction
{
    const char* name;
    void (*act)();
};
constexpr NamedAction ActionsByName[] = {
    {"PauseButton", [] { TogglePause(SceneSystem::NoMenuPause); }},
    {"ResumeButton", Resume},
    {"SettingButton", [] { TogglePause(SceneSystem::SettingsPause); }},
    {"CreditsButton", [] { TogglePause(SceneSystem::CreditsPause); }},
    {"HowToPlayButton", [] { TogglePause(SceneSystem::HowToPlayPause); }},
    {"QuitButton", [] { SceneSystem::GetInstance().OpenConfirm(); }},
    {"ConfirmYesButton", ConfirmYes},
    {"ConfirmNoButton", [] { SceneSystem::GetInstance().CloseConfirm(); }},
    {"ResetVolumeButton", BehaviorSliderButton::ResetVolumes},
    {"LoadButton", [] { MoveTo(LevelLoaderScene); }},
    {"ScreenSizeButton", [] { MessagingSystem::GetInstance().Post(MessageType::Window, "fullscreen"); }},
    {"HowToPlayLeftButton", [] { TurnPage(false); }},
    {"HowToPlayRightButton", [] { TurnPage(true); }},
};
}   // namespace

void BehaviorPauseButton::Write(json& out) const
{
    Button::Write(out);
    out["Type"] = "BehaviorPauseButton";
}

void BehaviorPauseButton::OnReleased()
{
    Button::OnReleased();
    Clicked = true;
}

bool BehaviorPauseButton::TintHowToPlay()
{
    using Pages = BehaviorHowToPlayDisplayer;
    const std::string& name = Parent->Name;
    if (name == "HowToPlayLeftButton")
    {
        if (Pages::CurrentPage == 0)
        {
            // A click on a greyed arrow is dropped: kept, it would turn the page back later,
            // long after the player clicked.
            Grey(Parent, GreyedOut);
            Clicked = false;
            return false;
        }
        if (!Clicked)
            Grey(Parent, 1.0f);
    }
    else if (name == "HowToPlayRightButton")
    {
        if (Pages::CurrentPage + 1 == Pages::PageCount)
        {
            Grey(Parent, GreyedOut);
            ArrowLit = false;
            Clicked = false;
            return false;
        }
        if (!ArrowLit)
        {
            Grey(Parent, 1.0f);
            ArrowLit = true;
        }
    }
    else if (name.find("HowToPlay") != std::string::npos && name != "HowToPlayButton" && name.size() > 6)
        Grey(Parent, name.substr(0, name.size() - 6) == Pages::CurrentAction ? Selected : 1.0f);
    return true;
}

void BehaviorPauseButton::OnUpdate(float)
{
    if (!Parent)
        return;
    if (!TintHowToPlay() || !Clicked)
        return;
    Clicked = false;
    Act();
}

void BehaviorPauseButton::Act()
{
    const std::string& name = Parent->Name;
    const auto exact = std::find_if(std::begin(ActionsByName), std::end(ActionsByName),
                                    [&name](const NamedAction& action) { return name == action.name; });
    if (exact != std::end(ActionsByName))
        exact->act();
    else if (name.find("LoadLevelScene") != std::string::npos)
        LoadLevel(name);
    else if (name.find("HowToPlay") != std::string::npos && name.size() > 6)
        BehaviorHowToPlayDisplayer::SetCurrentAction(name.substr(0, name.size() - 6));
    else
        TraceMessage("BehaviorPauseButton: Unknown button name %s", name.c_str());
}
