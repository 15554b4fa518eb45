/*
 * Lets the player arm a shared Armed mode and then destroy bots. A registry of live destruct
 * buttons, kept by the constructors and destructor, lets message handlers tell destruct buttons
 * apart from other buttons by pointer alone. PostCreate subscribes to button-click payloads so
 * that a click on any other button disarms the mode. OnReleased toggles the mode and announces
 * arming. OnUpdate applies the hotkey and, while armed, sets the next state of each bot whose
 * button is pressed.
 */
#include "ui/BehaviorDestructButton.h"

#include "engine/MessagingSystem.h"
#include "engine/TraceSystem.h"
#include "game/BehaviorMonkey.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "ui/ButtonComponent.h"

#include <algorithm>
#include <memory>
#include <vector>

bool BehaviorDestructButton::Armed = false;

namespace
{
// The list is a function-local static, created on the first call, shared by every destruct button.
std::vector<const Button*>& LiveButtons()
{
    static std::vector<const Button*> live;
    return live;
}

// Any bot can be picked, also one at work: bots carry their job in their name ("MonkeyBlocker").
bool IsPickableBot(const Entity& entity) { return entity.Name.find("Monkey") != std::string::npos; }
}   // namespace

BehaviorDestructButton::BehaviorDestructButton() { LiveButtons().push_back(this); }

// The copy registers itself as well, so a button produced by Clone is also reported live.
BehaviorDestructButton::BehaviorDestructButton(const BehaviorDestructButton& other)
    : Button(other), DestroyOnlyBlockers(other.DestroyOnlyBlockers), Hotkey(other.Hotkey)
{
    LiveButtons().push_back(this);
}

BehaviorDestructButton::~BehaviorDestructButton()
{
    auto& live = LiveButtons();
    // Erase-remove drops every entry of this pointer, so a destroyed button is never reported live
    // afterwards.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool BehaviorDestructButton::IsDestructButton(const Button* button)
{
    const auto& live = LiveButtons();
    // A null sender never matches.
    return button && std::find(live.begin(), live.end(), button) != live.end();
}

void BehaviorDestructButton::Write(json& out) const
{
    Button::Write(out);
    out["Type"] = "BehaviorDestructButton";
    out["DestroyOnlyBlockers"] = DestroyOnlyBlockers;
    out["Hotkey"] = Hotkey;
}

void BehaviorDestructButton::Read(const json& in)
{
    Button::Read(in);
    ReadKey(in, "DestroyOnlyBlockers", DestroyOnlyBlockers);
    ReadKeyHotkey(in, "BehaviorDestructButton", Hotkey, NoHotkey);
}

void BehaviorDestructButton::PostCreate()
{
    Button::PostCreate();
    // A mode armed in the scene before would destroy the first bot pressed here unseen.
    ResetStatics();
    // The subscription covers every message name (""), with this button as its owner; the handler
    // returns true on every path.
    MessagingSystem::GetInstance().SubscribeWithPayload(
        "",
        [this](std::string, Msg::MessagePayload* payload) {
            if (!payload || payload->TypeId != ButtonClickedMessage::TypeHash())
                return true;
            // Clicks from destruct buttons are ignored, including the arming announcement itself;
            // otherwise arming would disarm at once.
            if (IsDestructButton(static_cast<ButtonClickedMessage*>(payload)->ClickedButton))
                return true;
            ApplyNormalTint();
            Armed = false;
            return true;
        },
        this);
}

void BehaviorDestructButton::OnReleased()
{
    // The first release arms the mode and posts the announcement; a second release disarms it and
    // restores the normal tint.
    const bool wasArmed = Armed;
    Armed = !Armed;
    if (wasArmed)
        ApplyNormalTint();
    else
        MessagingSystem::GetInstance().PostButtonClicked("", std::make_unique<ButtonClickedMessage>(this));
}

void BehaviorDestructButton::OnUpdate(float)
{
    // The hotkey is handled before the Armed check, so a hotkey press can arm the mode and start
    // picking bots in the same frame.
    ClickOnHotkey(Hotkey);
    if (!Armed)
        return;
    const Scene* scene = SceneSystem::GetInstance().CurrentScene();
    if (!scene)
        return;

    // Every bot pressed in this frame goes, not only the first.
    for (Entity* entity : scene->entities.GetEntities())
    {
        if (!entity || !IsPickableBot(*entity))
            continue;
        const ButtonComponent* button = entity->GetComponent<ButtonComponent>();
        if (!button || button->CurrentState != ButtonComponent::Pressed)
            continue;
        BehaviorMonkey* bot = entity->GetComponent<BehaviorMonkey>();
        if (!bot)
            continue;
        // Only the bot's next state is set here; the bot acts on it during its own update.
        bot->StateNext = 1;
        TraceMessage("Successfully destroyed monkey");
        ApplyNormalTint();
        // Clearing Armed inside the loop does not end the loop.
        Armed = false;
    }
}
