#include "editor/EditedScene.h"

#include "engine/JsonFile.h"
#include "scene/Entity.h"
#include "scene/Scene.h"

#include <algorithm>
#include <string>

namespace
{
std::vector<std::string> TypesOf(const json& components)
{
    std::vector<std::string> types;
    for (const json& c : components)
        types.push_back(c.is_object() ? c.value("Type", std::string()) : std::string());
    return types;
}

// For each entry of `after`, the entry of `before` it stands for (the longest run of types the
// two share in order), or -1 for an entry that is new.
std::vector<int> MatchByType(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    const size_t n = before.size(), m = after.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            common[i][j] = before[i] == after[j] ? common[i + 1][j + 1] + 1
                                                 : std::max(common[i + 1][j], common[i][j + 1]);
    std::vector<int> match(m, -1);
    for (size_t i = 0, j = 0; i < n && j < m;)
        if (before[i] == after[j])
            match[j++] = static_cast<int>(i++);
        else if (common[i + 1][j] >= common[i][j + 1])
            ++i;
        else
            ++j;
    return match;
}

// What changed from `before` to `after`, done to `kept`. A key the kept form lacks is added; where
// the change cannot be made there, the form after the edit is taken whole.
json Patched(const json& kept, const json& before, const json& after)
{
    if (before == after)
        return kept;
    json patch = json::diff(before, after);
    for (json& step : patch)
    {
        const json::json_pointer at(step.at("path").get<std::string>());
        if (step.at("op") == "replace" && !kept.contains(at) && !at.empty() &&
            kept.contains(at.parent_pointer()) && kept.at(at.parent_pointer()).is_object())
            step["op"] = "add";
    }
    try
    {
        return kept.patch(patch);
    }
    catch (const json::exception&)
    {
        return after;
    }
}

// An entity's kept form with the edit from `before` to `after` carried in: its own keys, and its
// components matched by type, so one added or removed by the edit does not shift the others.
json EditedForm(json kept, const json& before, const json& after)
{
    const auto components = [](const json& form) {
        return form.is_object() && form.contains("Components") && form.at("Components").is_array();
    };
    if (!components(kept) || !components(before) || !components(after))
        return after;
    const json& keptList = kept.at("Components");
    const json& beforeList = before.at("Components");
    const json& afterList = after.at("Components");
    if (TypesOf(keptList) != TypesOf(beforeList))
        return after;   // the game changed the components since the scene was read
    json list = json::array();
    const std::vector<int> match = MatchByType(TypesOf(beforeList), TypesOf(afterList));
    for (size_t j = 0; j < afterList.size(); ++j)
    {
        const int i = match[j];
        list.push_back(i < 0 ? afterList[j]
                             : Patched(keptList[static_cast<size_t>(i)], beforeList[static_cast<size_t>(i)],
                                       afterList[j]));
    }
    // The entity's own keys (its name) apart from its components.
    const auto own = [](json form) {
        form.erase("Components");
        return form;
    };
    json edited = Patched(own(kept), own(before), own(after));
    edited["Components"] = std::move(list);
    return edited;
}
}   // namespace

void EditedScene::Take(const Scene& scene)
{
    Clear();
    source = &scene;
    scene.Write(document);
    document.erase("Entities");
    for (const Entity* entity : scene.entities.GetEntities())
        if (entity && !entity->IsDestroyed && !entity->IsSpawned)
            rows.push_back({entity, SavedForm(*entity)});
}

void EditedScene::Clear()
{
    source = nullptr;
    document = json();
    rows.clear();
}

json EditedScene::SavedForm(const Entity& entity)
{
    json form;
    entity.Write(form);
    return form;
}

EditedScene::Row* EditedScene::Find(const Entity& entity)
{
    const auto at =
        std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.entity == &entity; });
    return at == rows.end() ? nullptr : &*at;
}

void EditedScene::Edited(const Entity& entity, const json& before)
{
    if (entity.IsSpawned)
        return;   // never saved
    const json after = SavedForm(entity);
    if (after == before)
        return;
    if (Row* row = Find(entity))
        row->form = EditedForm(row->form, before, after);
    else
        rows.push_back({&entity, after});
}

void EditedScene::Added(const Entity& entity, const Entity* copyOf)
{
    // An entity the game deleted may have left its address to this one: that row keeps its form.
    for (Row& row : rows)
        if (row.entity == &entity)
            row.entity = nullptr;
    json form = SavedForm(entity);
    if (Row* original = copyOf ? Find(*copyOf) : nullptr; original && original->form.is_object())
    {
        const json name = form.value("Name", json());
        form = original->form;
        form["Name"] = name;
    }
    rows.push_back({&entity, std::move(form)});
}

void EditedScene::Deleted(const Entity& entity)
{
    std::erase_if(rows, [&](const Row& row) { return row.entity == &entity; });
}

json EditedScene::Document(const Scene& scene) const
{
    json out = document;
    out["SceneFile"] = scene.SceneFile;
    out["SceneName"] = FileStem(scene.SceneFile);
    json list = json::array();
    for (const Row& row : rows)
        list.push_back(row.form);
    out["Entities"] = std::move(list);
    return out;
}
