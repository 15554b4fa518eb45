/*
 * Sets the parent Font's text according to the entity's name. The level name and the score are
 * written once after RefreshOnce is set. The level clock, the how-to-play page number and the
 * screen-mode label are rewritten on every update.
 */
#include "ui/BehaviorFontChange.h"

#include "engine/TraceSystem.h"
#include "engine/WindowSystem.h"
#include "game/BehaviorCountBoard.h"
#include "game/BehaviorSpawner.h"
#include "graphics/Font.h"
#include "scene/Entity.h"
#include "scene/LevelProgress.h"
#include "scene/SceneSystem.h"
#include "ui/BehaviorHowToPlayDisplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string BehaviorFontChange::ClockText(float seconds)
{
    // A negative, NaN or infinite time shows 00:00; for example, 125.7 s becomes 125, which shows
    // "02:05".
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
    return text;
}

namespace
{
std::string PageText()
{
    using Pages = BehaviorHowToPlayDisplayer;
    // With no pages the text is empty, which also keeps PageCount - 1 from wrapping around.
    if (Pages::PageCount == 0)
        return "";
    // The index is clamped to the last page and then made 1-based: CurrentPage 5 with 3 pages
    // shows "3/3".
    const uint64_t page = std::min(Pages::CurrentPage, Pages::PageCount - 1) + 1;
    return std::to_string(page) + "/" + std::to_string(Pages::PageCount);
}

std::string ScoreText()
{
    const int64_t total = BehaviorSpawner::GetSpawnTotal();
    // Survivors over the total: 10 spawned and 3 dead shows "7/10".
    return std::to_string(total - BehaviorCountBoard::DeadCount) + "/" + std::to_string(total);
}
}   // namespace

void BehaviorFontChange::OnUpdate(float)
{
    Font* font = Parent ? Parent->GetComponent<Font>() : nullptr;
    if (!font)
        return;
    const std::string& name = Parent->Name;
    if (RefreshOnce)
    {
        if (name == "LevelNameText")
            font->Text = LevelNumberFromScene(SceneSystem::GetInstance().CurrentScene());
        else if (name == "ScoreText")
            font->Text = ScoreText();
        // The flag is cleared even when the name matched neither text.
        RefreshOnce = false;
    }
    if (name == "LevelTime")
        font->Text = ClockText(SceneSystem::GetInstance().LevelTime());
    else if (name == "HowToPlayPageText")
        font->Text = PageText();
    else if (name == "ScreenSizeButtonText")
        font->Text = WindowSystem::GetInstance().fullscreen ? " Windowed " : "Fullscreen";
}

void BehaviorFontChange::OnExit() { Log("BehaviorFontChange: Shutting down"); }
