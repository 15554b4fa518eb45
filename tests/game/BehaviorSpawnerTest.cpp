/*
 * Checks how BehaviorSpawner times its bots, sets them up, counts them and keeps its shared
 * settings. The fixture writes a Monkey archetype before each test. SpawnFrames runs frames and
 * returns the indices of the frames on which the Monkey count rose. Timing is checked in whole
 * frames: at Dt = 0.125 s, a 0.5 s interval is four frames and the default one second is eight.
 * The static getters and settings on BehaviorSpawner are shared by every spawner, so the tests
 * read them as level-wide values.
 */
#include "game/BehaviorSpawner.h"

#include "engine/InputSystem.h"
#include "game/BehaviorMonkey.h"
#include "game/SpawnerDisplay.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "scene/Entity.h"
#include "scene/Scene.h"
#include "scene/SceneSystem.h"
#include "scene/Transform.h"
#include "tests/common/LevelFixture.h"
#include "tests/common/TraceCapture.h"

#include <gtest/gtest.h>

namespace
{
// Exact in binary, so timer sums carry no rounding.
constexpr float Dt = 0.125f;

// Builds a spawner entity. The settings become its BehaviorSpawner component. It also gets a
// Transform at (3, 4, 0.5), a SpawnerDisplay, and a Font whose text starts empty, so the display's
// output can be read back from Text.
json SpawnerEntity(json settings, const std::string& name = "Spawner")
{
    // Overwrites any Type the caller put in, so callers pass only the spawner's own fields.
    settings["Type"] = "BehaviorSpawner";
    return {{"Name", name},
            {"Components",
             {settings,
              {{"Type", "Transform"}, {"Translation", {3, 4, 0.5}}},
              {{"Type", "SpawnerDisplay"}},
              {{"Type", "Font"}, {"InputText", ""}}}}};
}

class SpawnerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The archetype has no Sprite; a later test relies on that to see the walking picture
        // added at spawn.
        level.WriteArchetype(
            {{"Name", "Monkey"}, {"Components", {{{"Type", "Transform"}}, {{"Type", "BehaviorMonkey"}}}}});
    }

    // Dereferences without a check, so the entity must carry a BehaviorSpawner.
    BehaviorSpawner& Spawner(Entity* entity) { return *entity->GetComponent<BehaviorSpawner>(); }

    // Runs frames and lists the frame numbers on which the number of bots grew.
    std::vector<int> SpawnFrames(int frames)
    {
        // A frame is recorded once, however many bots it added.
        std::vector<int> at;
        for (int frame = 0; frame < frames; ++frame)
        {
            const size_t before = level.Count("Monkey");
            level.Frame(Dt);
            if (level.Count("Monkey") > before)
                at.push_back(frame);
        }
        return at;
    }

    LevelFixture level;
};
}   // namespace

TEST_F(SpawnerTest, SpaceStartsItAndBotsLeaveAtTheIntervalUpToTheCount)
{
    Entity* home = level.Add(SpawnerEntity({{"SpawnDuration", 0.5}, {"MonkeySpawnCountMax", 3}}));
    // Eight frames make one second; without Space the spawner stays idle however long it runs.
    EXPECT_TRUE(SpawnFrames(8).empty()) << "nothing leaves before Space";

    level.Tap(Key::Space);
    // Traced at four frames per 0.5 s: a bot on frame 0, then on frames 4 and 8. The maximum of 3
    // stops it through frame 19.
    EXPECT_EQ(SpawnFrames(20), (std::vector<int>{0, 4, 8}))
        << "the first bot on the frame of Space, then 0.5 s apart";
    EXPECT_EQ(Spawner(home).SpawnCount, 3);
    // Both static getters read this level's spawner, so they agree with its own SpawnCount here.
    EXPECT_EQ(BehaviorSpawner::GetSpawnedCount(), 3);
    EXPECT_EQ(BehaviorSpawner::GetSpawnTotal(), 3);
    EXPECT_EQ(level.SoundsNamed("Spawn"), 3u);
    // The volume is checked on the first sound recorded.
    EXPECT_FLOAT_EQ(level.sounds.front().volume, 0.05f);
    // The display writes the bots still to come plus a newline: 3 − 3 = 0.
    EXPECT_EQ(home->GetComponent<Font>()->Text, "0\n");
}

TEST_F(SpawnerTest, SpaceAgainChangesNothing)
{
    level.Add(SpawnerEntity({{"SpawnDuration", 0.5}, {"MonkeySpawnCountMax", 10}}));
    level.Tap(Key::Space);
    // Seven frames cover frames 0 to 6, so the next bot is due on overall frame 8.
    EXPECT_EQ(SpawnFrames(7), (std::vector<int>{0, 4}));
    level.Tap(Key::Space);
    // Index 1 of these three frames is overall frame 8, the same schedule as without the second
    // Space.
    EXPECT_EQ(SpawnFrames(3), (std::vector<int>{1}))
        << "frame 8 as planned: a second Space does not restart the timer";
}

TEST(SpawnerEdges, CountsAndDurations)
{
    struct Case
    {
        const char* what;
        json settings;
        int frames;
        std::vector<int> expected;
        const char* display;
    };
    // Each case sets only what it tests. The default is one bot a second (every eight frames) out
    // of 100, so 17 frames give frames 0, 8 and 16, and the display shows 100 − 3 = 97.
    const Case cases[] = {
        {"no bots at all", {{"MonkeySpawnCountMax", 0}}, 5, {}, "0\n"},
        {"a zero duration spawns every frame",
         {{"SpawnDuration", 0}, {"MonkeySpawnCountMax", 4}},
         6,
         {0, 1, 2, 3},
         "0\n"},
        {"a negative total reads as none", {{"MonkeySpawnCountMax", -3}}, 5, {}, "0\n"},
        {"the default: one a second of 100", json::object(), 17, {0, 8, 16}, "97\n"},
    };
    for (const Case& c : cases)
    {
        // Each case builds its own level, so no spawner from an earlier case is in its scene.
        LevelFixture fresh;
        // This archetype has no Transform; spawning is still expected to work.
        fresh.WriteArchetype({{"Name", "Monkey"}, {"Components", {{{"Type", "BehaviorMonkey"}}}}});
        Entity* home = fresh.Add(SpawnerEntity(c.settings));
        fresh.Tap(Key::Space);
        std::vector<int> at;
        for (int frame = 0; frame < c.frames; ++frame)
        {
            const size_t before = fresh.Count("Monkey");
            fresh.Frame(Dt);
            if (fresh.Count("Monkey") > before)
                at.push_back(frame);
        }
        EXPECT_EQ(at, c.expected) << c.what;
        EXPECT_EQ(home->GetComponent<Font>()->Text, c.display) << c.what;
    }
}

TEST_F(SpawnerTest, BotsAreSpawnedAtTheSpawnerWalkingRightAndAreNeverSaved)
{
    // The default interval applies, and the first bot leaves on the first frame after Space.
    level.Add(SpawnerEntity({{"MonkeySpawnCountMax", 1}}));
    level.Tap(Key::Space);
    level.Frame(Dt);
    const std::vector<Entity*> bots = level.Named("Monkey");
    ASSERT_EQ(bots.size(), 1u);
    const Entity* bot = bots[0];
    EXPECT_TRUE(bot->IsSpawned);
    const Vec3 at = bot->GetComponent<Transform>()->Translation;
    EXPECT_EQ(at.x, 3);
    EXPECT_EQ(at.y, 4);
    // The bot takes the spawner's translation, z included.
    EXPECT_EQ(at.z, 0.5f);
    EXPECT_EQ(bot->GetComponent<BehaviorMonkey>()->Direction, 1);
    ASSERT_NE(bot->GetComponent<Sprite>(), nullptr) << "an archetype without a picture gets the walking one";

    json saved;
    level.Scene().Write(saved);
    for (const json& entity : saved["Entities"])
        EXPECT_TRUE(entity.is_null() || entity["Name"] == "Spawner") << saved.dump();
}

TEST_F(SpawnerTest, OnlyTheFirstEntityNamedSpawnerCounts)
{
    level.Add(SpawnerEntity({{"MonkeySpawnCountMax", 7}}, "NotASpawner"));
    // Only an entity named Spawner counts; with none, the total reads 0.
    EXPECT_EQ(BehaviorSpawner::GetSpawnTotal(), 0) << "the name decides";
    // This Spawner has no BehaviorSpawner, so it is passed over.
    level.Add({{"Name", "Spawner"}, {"Components", {{{"Type", "Transform"}}}}});
    level.Add(SpawnerEntity({{"MonkeySpawnCountMax", 5}}));
    level.Add(SpawnerEntity({{"MonkeySpawnCountMax", 9}}));
    // Of the two real Spawners the first (5) wins; the later one (9) is ignored.
    EXPECT_EQ(BehaviorSpawner::GetSpawnTotal(), 5) << "the first Spawner that has the behaviour";

    // Once no scene is in use, both getters fall back to 0.
    SceneSystem::GetInstance().UseSceneForTest(nullptr);
    EXPECT_EQ(BehaviorSpawner::GetSpawnTotal(), 0);
    EXPECT_EQ(BehaviorSpawner::GetSpawnedCount(), 0);
}

TEST_F(SpawnerTest, SharedSettingsOutliveTheSpawnerThatSetThem)
{
    BehaviorSpawner first;
    first.Read({{"MonkeyWaitDuration", 0.7}, {"ExitOutSpeed", 2.5}, {"MonkeySpawnCountMax", 12}});
    BehaviorSpawner later;
    later.Read({{"SpawnDuration", 2}});
    EXPECT_FLOAT_EQ(BehaviorSpawner::MonkeyWaitDuration, 0.7f);
    EXPECT_FLOAT_EQ(BehaviorSpawner::ExitOutSpeed, 2.5f);
    // The later Read had no MonkeySpawnCountMax, so it set LastSpawnTotal to the default 100, not
    // to 12.
    EXPECT_EQ(BehaviorSpawner::LastSpawnTotal, 100) << "the total of the spawner read last";

    // A spawner that resets its total takes the one read last at its start.
    BehaviorSpawner resetting;
    resetting.Read({{"ResetSpawnCount", true}, {"MonkeySpawnCountMax", 4}, {"SpawnCount", 3}});
    // Reading first again makes 12 the last total read.
    first.Read({{"MonkeySpawnCountMax", 12}});
    resetting.OnInit();
    // With ResetSpawnCount set, OnInit replaced the spawner's own 4 with 12 and cleared its count
    // of 3.
    EXPECT_EQ(resetting.MonkeySpawnCountMax, 12);
    EXPECT_EQ(resetting.SpawnCount, 0);

    json written;
    resetting.Write(written);
    // Write saves every setting, including the timer and state fields.
    for (const char* key : {"SpawnCount", "MonkeySpawnCountMax", "Spawn", "SpawnTimer", "SpawnDuration",
                            "MonkeyWaitDuration", "ResetSpawnCount", "RayCastJumpLength", "MaxJumpHeight",
                            "ExitOutSpeed", "StateCurrent", "StateNext", "Timer"})
        EXPECT_TRUE(written.contains(key)) << key;
    EXPECT_EQ(written["Type"], "BehaviorSpawner");

    std::unique_ptr<Component> copy(resetting.Clone());
    const auto& clone = dynamic_cast<const BehaviorSpawner&>(*copy);
    // The clone is expected to carry defaults, not the source's total of 12 or its reset flag.
    EXPECT_EQ(clone.MonkeySpawnCountMax, 100) << "a copy starts with the default total";
    EXPECT_FALSE(clone.ResetSpawnCount);
}

TEST(SpawnerEdges, AMissingArchetypeStillGivesABotAndAnUnplacedBotIsNotLeaked)
{
    LevelFixture bare;
    bare.RemoveArchetype("Monkey");
    TraceCapture trace;
    // With no archetype file, SpawnBot still builds a bot named Monkey with a Sprite, and traces
    // the file it could not read and the walking picture's name.
    Entity* made = BehaviorSpawner::SpawnBot(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name, "Monkey");
    EXPECT_NE(made->GetComponent<Sprite>(), nullptr);
    EXPECT_TRUE(trace.Contains("SPAWNER: [Data/Entities/Monkey.json]")) << trace.All();
    EXPECT_TRUE(trace.Contains("ZINDLE_walk")) << trace.All();
    // The bot was never placed in a scene, so this test owns it and must delete it.
    delete made;

    // With no scene to own them, the bots a spawner makes are deleted (the leak checker of the
    // sanitizer build would report them otherwise), and the count still moves on.
    BehaviorSpawner orphan;
    // Sets Started directly, so no Space press is needed.
    orphan.Started = true;
    SceneSystem::GetInstance().UseSceneForTest(nullptr);
    // With no scene to take the bot, the update still counts it, and plays no sound.
    orphan.OnUpdate(Dt);
    EXPECT_EQ(orphan.SpawnCount, 1);
    EXPECT_TRUE(bare.sounds.empty()) << "no scene, no sound";
}
