#pragma once
// The collision pass of an entity list (EntityList::CheckCollisions), once a frame while time
// runs. Its rules:
//  - Bodies: an entity takes part through its first collider and its first terrain (PixelGrid).
//    These, its name and its collider's mask flags are read once, at the start of the pass.
//  - Pairs: in list order, each body meets every later one. Two colliders are tested
//    (Collider::CheckPair) when one of them takes part in pair tests (mask flag MaskPaired) and
//    their names differ or one of them is tested against its own name (MaskSameName). A collider
//    that asks for the terrain (PixelGridCollider) is tested against the terrain of the entity it
//    meets, whichever of the two comes first.
//  - Groups: the pair search (game/BroadPhase.h) leaves out the pairs that cannot touch: line
//    colliders whose boxes lie apart (segments change only in the colliders' Update), and pairs
//    that masks or names rule out, by grouping the bodies that pair by name alone. So the cost grows
//    with the pairs that may touch, not with every pair nor with bots of one name crowding together.
//  - Parity: contacts and the pushed flag are cleared at the start of a pass on even frame counts
//    only; on odd ones the previous pass's contacts stay and this pass adds to them.
//  - Deletions mid-pass: a callback may delete entities; one deleted takes no further part in the
//    pass, whether its turn has come or not.
//  - After a body's pairs its line collider paints its edges from its contacts; a body with
//    opposite contacts (top and bottom, or left and right) is squeezed. After the pass each
//    squeezed entity still alive goes to EntityList::OnSqueezed, or is destroyed when that does
//    not take it.
#include "game/BroadPhase.h"
#include "scene/EntityList.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ColliderPass final : public EntityList::CollisionPass
{
public:
    // What EntityList::MakeCollisionPass is set to wherever colliders exist (game/Collider.cpp).
    static std::unique_ptr<EntityList::CollisionPass> Make();

    void Run(const std::vector<Entity*>& entities) override;
    void Forget(const Entity* doomed) override;

private:
    CollisionBody MakeBody(Entity* e);
    uint32_t NameNumber(const std::string& name);

    // The contact handling.
    void ClearContacts() const;   // on even frame counts only
    static void VisitPair(const CollisionBody& bi, const CollisionBody& bk);
    void EndTurn(const CollisionBody& body);   // after the body's pairs
    void Squeeze();                            // after the pass

    std::vector<CollisionBody> bodies;
    BroadPhase pairs;
    std::vector<Entity*> squeezed;
    // Entity name -> number, kept across passes, and the last name asked for with its number
    // (bots of one name often stand in a row). The empty name is always number 0.
    std::unordered_map<std::string, uint32_t> names{{"", 0}};
    std::string lastName;
    uint32_t lastNumber = 0;
    bool running = false;
};
