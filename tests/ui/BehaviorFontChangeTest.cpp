/*
 * Tests the font-change component, which fills a Font's text chosen by its entity's name from
 * shared game state. That state is the level's name, a score, the level time, the how-to-play page
 * and the window's fullscreen flag. The fixture loads the third level scene and adds a spawner
 * with a maximum of 10, so the score reads 10 less BehaviorCountBoard::DeadCount over 10. The
 * level name and score are worked out once per Read, the others every frame. TearDown puts
 * fullscreen back, since the cases change it.
 */
#include "ui/BehaviorFontChange.h"

#include "engine/WindowSystem.h"
#include "game/BehaviorCountBoard.h"
#include "graphics/Font.h"
#include "scene/Entity.h"
#include "scene/SceneSystem.h"
#include "tests/common/LevelFixture.h"
#include "ui/BehaviorHowToPlayDisplayer.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
using json = nlohmann::json;

json TextEntity(const std::string& name)
{
    return {{"Name", name},
            {"Components", {{{"Type", "BehaviorFontChange"}}, {{"Type", "Font"}, {"InputText", "?"}}}}};
}

std::string Text(Entity* e) { return e->GetComponent<Font>()->Text; }

// Puts back the shared values the texts read.
class FontChangeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        level.Add({{"Name", "Spawner"},
                   {"Components", {{{"Type", "BehaviorSpawner"}, {"MonkeySpawnCountMax", 10}}}}});
    }
    void TearDown() override { WindowSystem::GetInstance().fullscreen = true; }

    // This scene file is the source of the "Level 3" expected below.
    LevelFixture level{"Data/Scenes/LevelScene3.json"};
};
}   // namespace

TEST_F(FontChangeTest, EachNameShowsItsText)
{
    using Pages = BehaviorHowToPlayDisplayer;
    struct Case
    {
        const char* name;
        std::function<void()> set;
        const char* text;
    };
    SceneSystem& scenes = SceneSystem::GetInstance();
    WindowSystem& window = WindowSystem::GetInstance();
    // The time drops fractions: 65.9 s shows 01:05, 3600 s shows 60:00 with no hours, and a
    // negative time shows 00:00. The page index counts from 0, so page 1 of 3 shows "2/3". An
    // index past the end shows the last page, and a count of 0 shows nothing. An unknown name
    // leaves the Font's own text.
    const Case cases[] = {
        {"LevelNameText", [] {}, "Level 3"},
        {"ScoreText", [] { BehaviorCountBoard::DeadCount = 3; }, "7/10"},
        {"LevelTime", [&] { scenes.SetLevelTimeForTest(0); }, "00:00"},
        {"LevelTime", [&] { scenes.SetLevelTimeForTest(65.9f); }, "01:05"},
        {"LevelTime", [&] { scenes.SetLevelTimeForTest(3600); }, "60:00"},
        {"LevelTime", [&] { scenes.SetLevelTimeForTest(-2); }, "00:00"},
        {"HowToPlayPageText", [] { Pages::CurrentPage = 1, Pages::PageCount = 3; }, "2/3"},
        {"HowToPlayPageText", [] { Pages::CurrentPage = 7, Pages::PageCount = 3; }, "3/3"},
        {"HowToPlayPageText", [] { Pages::CurrentPage = 0, Pages::PageCount = 0; }, ""},
        {"ScreenSizeButtonText", [&] { window.fullscreen = true; }, " Windowed "},
        {"ScreenSizeButtonText", [&] { window.fullscreen = false; }, "Fullscreen"},
        {"SomeOtherText", [] {}, "?"},
    };
    for (const Case& c : cases)
    {
        // The shared value is set before the entities exist, because the level name and score are
        // fixed when they are read.
        c.set();
        Entity* first = level.Add(TextEntity(c.name));
        Entity* second = level.Add(TextEntity(c.name));
        level.Frame();
        EXPECT_EQ(Text(first), c.text) << c.name;
        EXPECT_EQ(Text(second), c.text) << c.name << ": a second of the same name";
        // Both are destroyed and a frame removes them, so the next case's entities of the same
        // name are read afresh.
        first->IsDestroyed = second->IsDestroyed = true;
        level.Frame();
    }
}

TEST_F(FontChangeTest, TheLevelNameAndScoreAreSetOncePerReadTheOthersEveryFrame)
{
    Entity* score = level.Add(TextEntity("ScoreText"));
    Entity* time = level.Add(TextEntity("LevelTime"));
    level.Frame();
    EXPECT_EQ(Text(score), "10/10");
    // A loss after the first frame leaves the score as first worked out, while the time still
    // follows.
    BehaviorCountBoard::DeadCount = 1;
    SceneSystem::GetInstance().SetLevelTimeForTest(61);
    level.Frame();
    EXPECT_EQ(Text(score), "10/10") << "a bot lost later does not change the score shown";
    EXPECT_EQ(Text(time), "01:01");
    // A new Read makes the score read DeadCount again: 10 less 1 gives 9/10.
    score->GetComponent<BehaviorFontChange>()->Read(json::object());
    level.Frame();
    EXPECT_EQ(Text(score), "9/10") << "the next reading computes it afresh";

    // Outside a level the label says so; without a font nothing happens.
    SceneSystem::GetInstance().CurrentScene()->SceneFile = "Data/Scenes/MainMenuScene.json";
    Entity* label = level.Add(TextEntity("LevelNameText"));
    // An entity with the component but no Font, which must not stop the frame.
    level.Add({{"Name", "LevelTime"}, {"Components", {{{"Type", "BehaviorFontChange"}}}}});
    level.Frame();
    EXPECT_EQ(Text(label), "error");

    json saved;
    label->GetComponent<BehaviorFontChange>()->Write(saved);
    // Only the type is written: the component has no settings of its own.
    EXPECT_EQ(saved, json({{"Type", "BehaviorFontChange"}}));
}
