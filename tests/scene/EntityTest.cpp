/*
 * Checks how an Entity reads, writes, copies and finds its components, using test components that
 * append lines such as "tag Read", "tag PostCreate" and "tag destroyed" to a shared journal. Each
 * test reads a JSON document into an Entity, then compares the journal, the component tags in
 * order and each component's Parent with what it expects. The journal's order pins the rules:
 * every element is read first, components are kept sorted by type id with file order kept among
 * equals, and PostCreate runs only after all of them are in. TraceCapture collects the log lines
 * so the skip and error messages can be matched.
 */
#include "scene/Entity.h"

#include "scene/Selection.h"
#include "scene/Transform.h"
#include "tests/common/TraceCapture.h"
#include "tests/scene/TestComponents.h"

#include <gtest/gtest.h>
#include <memory>

using TestData::Journal;
using TestData::Tags;
using Lines = std::vector<std::string>;

namespace
{
class EntityTest : public testing::Test
{
protected:
    // The test component names such as "TestProbe" resolve only after registration, and the
    // journal is shared by all tests, so it is emptied here for each test to see only its own
    // events.
    void SetUp() override
    {
        TestData::RegisterTestComponents();
        Journal().clear();
    }
    // Empties the messaging singleton after each test, so nothing left there by this test's
    // entities reaches the next test.
    void TearDown() override { MessagingSystem::GetInstance().Clear(); }
};

// Type and Tag are set after the extra keys, so they win over same-named keys in extra;
// Part("TestProbe", "new", {{"AddsPart", true}}) gives
// {"AddsPart":true,"Tag":"new","Type":"TestProbe"}.
json Part(const char* type, const char* tag, json extra = json::object())
{
    extra["Type"] = type;
    extra["Tag"] = tag;
    return extra;
}
}   // namespace

TEST_F(EntityTest, ReadSortsByTypeIdKeepingFileOrderAndThenPostCreatesInThatOrder)
{
    const json in = {{"Name", "Bot"},
                     {"Components",
                      {{{"Type", "Transform"}},
                       Part("TestPart6", "six"),
                       Part("TestProbe", "probeA"),
                       Part("TestPart4", "four"),
                       Part("TestProbe", "probeB")}}};
    Entity entity;
    entity.Read(in);
    EXPECT_EQ(entity.Name, "Bot");
    // probeA staying ahead of probeB shows a stable sort: components with equal type ids keep
    // their file order. Transform is listed by its class name because it was given no tag.
    EXPECT_EQ(Tags(entity), (Lines{"probeA", "probeB", "four", "six", "Transform"}));
    // Sorting must not lose the owner link: each component points back at the entity that holds
    // it.
    for (const Component* c : entity.components)
        EXPECT_EQ(c->Parent, &entity);
    // Every component is read before it joins the entity, and post-created once all are in.
    EXPECT_EQ(Journal(), (Lines{"six Read", "probeA Read", "four Read", "probeB Read", "probeA PostCreate",
                                "probeB PostCreate", "four PostCreate", "six PostCreate"}));
}

TEST_F(EntityTest, ReadDeletesTheOldComponentsFirstAndPostCreatesOnlyWhatItRead)
{
    Entity entity;
    entity.Name = "Kept";
    entity.IsDestroyed = true;
    entity.Read(json{{"Components", {Part("TestPart4", "old")}}});
    Journal().clear();

    // A PostCreate that adds a component: the added one is not post-created in the same pass.
    entity.Read(json{{"Components", {Part("TestProbe", "new", {{"AddsPart", true}})}}});
    // "old destroyed" comes before "new Read", so the old components are deleted before any new
    // element is read. The part added by new's PostCreate gets no PostCreate line.
    EXPECT_EQ(Journal(), (Lines{"old destroyed", "new Read", "new PostCreate"}));
    // The added part sits after new, appended by the PostCreate, with its Parent set like the
    // components that were read.
    EXPECT_EQ(Tags(entity), (Lines{"new", "added by new"}));
    EXPECT_EQ(entity.components.back()->Parent, &entity);

    // {} empties the entity and leaves its name and flags alone.
    entity.Read(json::object());
    // An object with no "Components" key counts as an empty list; the entity is emptied, but Name
    // and IsDestroyed are not reset, because the keys for them are absent.
    EXPECT_TRUE(entity.components.empty());
    EXPECT_EQ(entity.Name, "Kept");
    EXPECT_TRUE(entity.IsDestroyed);

    Journal().clear();
    // Skip reads and sorts without post-creating, so the caller can run PostCreateComponents
    // later, as the next lines do.
    entity.Read(json{{"Components", {Part("TestProbe", "cached")}}}, Entity::PostCreation::Skip);
    EXPECT_EQ(Journal(), (Lines{"cached Read"}));
    entity.PostCreateComponents();
    EXPECT_EQ(Journal(), (Lines{"cached Read", "cached PostCreate"}));
}

TEST_F(EntityTest, ElementsThatAreNoUsableComponentsAreSkippedWithTheirKeyNamed)
{
    struct Case
    {
        json element;
        // The last case only checks the start of its message, since Contains matches part of a
        // line and the rest of the text is not pinned here.
        std::string message;   // empty: skipped without a word
    } cases[] = {
        {nullptr, ""},
        {7, "[Odd] \"Components\"[0] is not an object; skipped"},
        {json::object(), "[Odd] \"Components\"[0] has no \"Type\" text; skipped"},
        {{{"Type", 5}}, "[Odd] \"Components\"[0] has no \"Type\" text; skipped"},
        {{{"Type", "NoSuchThing"}}, "[Odd] \"Components\"[0] \"Type\" \"NoSuchThing\" is unknown; skipped"},
        {{{"Type", "Transform"}, {"Scale", {1, 2}}},
         "[Odd] \"Components\"[0] Transform skipped: \"Scale\": an array of three numbers was expected, not "
         "[1,2]"},
        {{{"Type", "TestProbe"}, {"Timer", true}}, "[Odd] \"Components\"[0] TestProbe skipped: \"Timer\": "},
    };
    for (const Case& c : cases)
    {
        TraceCapture trace;
        // The journal is cleared for each case, so after the loop it holds only the TestProbe
        // case: the probe's line starts with a space because it has no Tag, and there is no Read
        // line for it.
        Journal().clear();
        Entity entity;
        entity.Read(json{{"Name", "Odd"}, {"Components", {c.element}}});
        EXPECT_TRUE(entity.components.empty()) << c.element;
        if (c.message.empty())
            EXPECT_TRUE(trace.lines.empty()) << trace.All();
        else
            EXPECT_TRUE(trace.Contains("ENTITY: " + c.message)) << trace.All();
    }
    // The half-read probe was deleted, not leaked or kept.
    EXPECT_EQ(Journal(), (Lines{" destroyed"}));
}

TEST_F(EntityTest, MistypedNameFlagOrComponentListKeepWhatTheEntityHad)
{
    TraceCapture trace;
    Entity entity;
    entity.Name = "Before";
    // {{"Type", "Transform"}} builds a JSON object, not an array of one object, so "Components" is
    // rejected as a whole and not read element by element.
    entity.Read(json{{"Name", 3}, {"IsDestroyed", "yes"}, {"Components", {{"Type", "Transform"}}}});
    EXPECT_EQ(entity.Name, "Before");
    EXPECT_FALSE(entity.IsDestroyed);
    EXPECT_TRUE(entity.components.empty());
    EXPECT_TRUE(trace.Contains("ENTITY: [Before] \"Name\": a text was expected, not 3; kept")) << trace.All();
    EXPECT_TRUE(
        trace.Contains("ENTITY: [Before] \"IsDestroyed\": true or false was expected, not \"yes\"; kept"))
        << trace.All();
    EXPECT_TRUE(trace.Contains("ENTITY: [Before] \"Components\" is not an array")) << trace.All();
}

TEST_F(EntityTest, CreateFromJSONNeedsAnObjectWithANameText)
{
    // Each input lacks an object with a text "Name": null, a number, an array, an object with no
    // Name, and a Name that is a number.
    for (const json& in :
         {json(nullptr), json(4), json::array(), json{{"Components", json::array()}}, json{{"Name", 1}}})
    {
        TraceCapture trace;
        EXPECT_EQ(Entity::CreateFromJSON(in), nullptr) << in;
        EXPECT_TRUE(trace.Contains("Invalid JSON for entity creation")) << in;
    }
    TraceCapture trace;
    std::unique_ptr<Entity> made(
        Entity::CreateFromJSON(json{{"Name", "Made"}, {"Components", {Part("TestPart4", "a")}}}));
    ASSERT_TRUE(made);
    EXPECT_EQ(trace.lines.front(), "Entity::CreateFromJSON - Creating entity directly from JSON");
    EXPECT_EQ(trace.lines.back(), "Entity created: Made with 1 components");
    // CreateFromJSON post-creates what it read, unlike a Read with PostCreation::Skip.
    EXPECT_EQ(Journal(), (Lines{"a Read", "a PostCreate"}));
}

TEST_F(EntityTest, WriteGivesSortedKeysNullForSilentComponentsAndNothingWhenSpawned)
{
    Entity entity;
    entity.Read(json{{"Name", "W"},
                     {"Components",
                      {{{"Type", "Transform"}},
                       Part("TestPart4", "loud"),
                       Part("TestPart6", "quiet", {{"Silent", true}})}}});
    json out;
    entity.Write(out);
    // Object keys come out in sorted order, and the Silent part is written as null but keeps its
    // place between TestPart4 and Transform in the type-id order.
    EXPECT_EQ(
        out.dump(),
        R"({"Components":[{"Tag":"loud","Type":"TestPart4"},null,)"
        R"({"Rotation":[0.0,0.0,0.0],"Scale":[1.0,1.0,1.0],"Translation":[0.0,0.0,0.0],"Type":"Transform"}],)"
        R"("IsDestroyed":false,"Name":"W"})");

    // Written, read back, written again: the same document (the null is skipped on the way).
    Entity again;
    again.Read(out);
    json second;
    again.Write(second);
    json expected = out;
    // Index 1 is the null written for the Silent part, which Read drops without a word, so the
    // document written again has one component fewer.
    expected["Components"].erase(1);
    EXPECT_EQ(second, expected);

    entity.IsSpawned = true;
    json spawned;
    entity.Write(spawned);
    // A spawned entity writes nothing with Write, while WriteContent still writes the full
    // content; the next lines check that it equals the earlier output.
    EXPECT_TRUE(spawned.is_null());
    json content;
    entity.WriteContent(content);
    EXPECT_EQ(content, out);
}

TEST_F(EntityTest, ACopyClonesComponentsUnderItselfWithoutPostCreateAndIsNotSpawned)
{
    Entity original;
    original.Read(json{
        {"Name", "O"},
        {"IsDestroyed", true},
        {"Components",
         {Part("TestProbe", "p"), Part("TestPart4", "gone", {{"NoClone", true}}), {{"Type", "Transform"}}}}});
    original.IsSpawned = true;
    original.GetComponent<Transform>()->Translation = {1, 2, 3};
    Journal().clear();

    // The copy constructor clones each component except those marked NoClone, with no Read and no
    // PostCreate.
    Entity copy(original);
    EXPECT_TRUE(Journal().empty());   // nothing read, nothing post-created
    EXPECT_EQ(copy.Name, "O");
    EXPECT_TRUE(copy.IsDestroyed);
    EXPECT_FALSE(copy.IsSpawned);
    EXPECT_EQ(Tags(copy), (Lines{"p", "Transform"}));
    for (size_t i = 0; i < copy.components.size(); ++i)
    {
        EXPECT_EQ(copy.components[i]->Parent, &copy);
        // The original holds p, gone, Transform; the copy holds p, Transform. So copy index 1
        // pairs with original index 2.
        EXPECT_NE(copy.components[i], original.components[i == 0 ? 0 : 2]);
    }
    // The Transform was cloned, not shared: changing the copy's translation leaves the original at
    // x = 1.
    copy.GetComponent<Transform>()->Translation.x = 9;
    EXPECT_EQ(original.GetComponent<Transform>()->Translation.x, 1);
}

TEST_F(EntityTest, GetComponentFindsTheFirstOfTheClassOrDerivedFromIt)
{
    Entity entity;
    EXPECT_EQ(entity.GetComponent<Behavior>(), nullptr);
    entity.Read(json{
        {"Components", {{{"Type", "Transform"}}, Part("TestProbe", "first"), Part("TestProbe", "second")}}});
    ASSERT_NE(entity.GetComponent<Behavior>(), nullptr);
    // With two probes present, the first one in component order is returned, and it is found
    // through its base class Behavior.
    EXPECT_EQ(static_cast<TestData::TestProbe*>(entity.GetComponent<Behavior>())->traits.Tag, "first");
    EXPECT_EQ(entity.GetComponent<Transform>(), entity.components.back());
    EXPECT_EQ(entity.GetComponent<TestData::TestPart>(), nullptr);

    // A component of another class that shares a class's type id is not taken for it.
    Entity mixed;
    // A TestPart given another class's type id must not be returned for that class, so the lookup
    // checks the real class and not the TypeId field alone.
    mixed.AddComponent(new TestData::TestPart(ComponentType::Behavior));
    mixed.AddComponent(new TestData::TestPart(ComponentType::Transform));
    EXPECT_EQ(mixed.GetComponent<Behavior>(), nullptr);
    EXPECT_EQ(mixed.GetComponent<Transform>(), nullptr);
    mixed.AddComponent(new Transform());
    EXPECT_EQ(mixed.GetComponent<Transform>(), mixed.components.back());
    // TestPart is found at the front, while the real Transform added last is the one found for
    // Transform.
    EXPECT_EQ(mixed.GetComponent<TestData::TestPart>(), mixed.components.front());
}

TEST_F(EntityTest, DeletingTheSelectedEntityClearsTheSelection)
{
    Entity* kept = new Entity();
    Entity* selected = new Entity();
    SelectEntity(selected);
    // Deleting an entity that is not selected leaves the selection alone; only deleting the
    // selected one clears it.
    delete kept;
    EXPECT_EQ(SelectedEntity(), selected);
    delete selected;
    EXPECT_EQ(SelectedEntity(), nullptr);
}

TEST_F(EntityTest, ATransformWhoseParentEntityWasDeletedStandsAlone)
{
    auto parent = std::make_unique<Entity>();
    parent->AddComponent(new Transform());
    parent->GetComponent<Transform>()->Translation = {3, 0, 0};
    Entity child;
    auto* place = new Transform();
    child.AddComponent(place);
    ASSERT_TRUE(place->SetParentEntity(parent.get()));
    // At(0, 3) is the x translation of the matrix: the parent's x of 3 reaches the child's matrix.
    EXPECT_FLOAT_EQ(place->GetMatrix().At(0, 3), 3);

    parent.reset();
    // Once the parent Entity is deleted, the link reads null, so GetMatrix falls back to the
    // child's own translation of 0.
    EXPECT_EQ(place->ParentEntity.Get(), nullptr);
    EXPECT_FLOAT_EQ(place->GetMatrix().At(0, 3), 0) << "the deleted parent is never read";
}

TEST_F(EntityTest, AComponentAddedInPlayIsSortedInAndPostCreatedAloneAsReadingWouldHave)
{
    Entity entity;
    entity.Read(json{{"Name", "Live"}, {"Components", {Part("TestPart4", "four"), {{"Type", "Transform"}}}}});
    Journal().clear();

    auto* probe = dynamic_cast<TestData::TestProbe*>(ComponentRegistry::Create("TestProbe"));
    probe->traits.Tag = "probe";
    probe->traits.AddsPart = true;   // its PostCreate adds a part, which must find its place too
    entity.AddAndPostCreate(probe);
    EXPECT_EQ(probe->Parent, &entity);
    // The part added by probe's PostCreate lands before Transform and not at the end, so it was
    // sorted in too.
    EXPECT_EQ(Tags(entity), (Lines{"probe", "four", "added by probe", "Transform"}));
    EXPECT_EQ(Journal(), (Lines{"probe PostCreate"})) << "the others are not post-created again";

    // A null component is ignored: the count stays at the four already held.
    entity.AddAndPostCreate(nullptr);
    EXPECT_EQ(entity.components.size(), 4u);
}
