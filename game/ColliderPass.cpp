#include "game/ColliderPass.h"

#include "engine/WindowSystem.h"
#include "game/ColliderLine.h"
#include "game/PixelGrid.h"
#include "scene/Entity.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Whether the contacts hold two opposite sides: a body pressed from both.
bool HasOpposites(const std::vector<int>& contacts)
{
    const auto has = [&](int kind) {
        return std::find(contacts.begin(), contacts.end(), kind) != contacts.end();
    };
    return (has(Collider::ContactTop) && has(Collider::ContactBottom)) ||
           (has(Collider::ContactLeft) && has(Collider::ContactRight));
}
}   // namespace

std::unique_ptr<EntityList::CollisionPass> ColliderPass::Make() { return std::make_unique<ColliderPass>(); }

uint32_t ColliderPass::NameNumber(const std::string& name)
{
    if (name != lastName)
    {
        lastName = name;
        lastNumber = names.try_emplace(name, static_cast<uint32_t>(names.size())).first->second;
    }
    return lastNumber;
}

CollisionBody ColliderPass::MakeBody(Entity* e)
{
    CollisionBody body{e, nullptr, nullptr, 0, false, false, false, 0, 0, 0, 0};
    // Components of these type ids are always of these classes (their constructors set them).
    for (Component* c : e->components)
    {
        if (!body.collider && c && c->TypeId == ComponentType::Collider)
            body.collider = static_cast<Collider*>(c);
        if (!body.grid && c && c->TypeId == ComponentType::PixelGrid)
            body.grid = static_cast<PixelGrid*>(c);
    }
    if (!body.collider && !body.grid)
        return body;
    body.name = NameNumber(e->Name);
    if (!body.collider)
        return body;
    body.paired = body.collider->CollisionMask[Collider::MaskPaired];
    body.sameName = body.collider->CollisionMask[Collider::MaskSameName];
    if (body.grid || body.collider->ColliderType != Collider::TypeLine)
        return body;
    const ColliderLine* line = static_cast<const ColliderLine*>(body.collider);
    if (line->Segments.empty())
        return body;
    // Widened a little, so rounding in the segment test can never cross a box edge.
    constexpr float slack = 1e-3f;
    body.minX = body.minY = std::numeric_limits<float>::max();
    body.maxX = body.maxY = std::numeric_limits<float>::lowest();
    for (const LineSegment& s : line->Segments)
        for (const Vec3& p : {s.Point1, s.Point2})
        {
            body.minX = std::min(body.minX, p.x - slack), body.maxX = std::max(body.maxX, p.x + slack);
            body.minY = std::min(body.minY, p.y - slack), body.maxY = std::max(body.maxY, p.y + slack);
        }
    // A box that is not a number in every corner could not be swept; it meets everyone.
    body.hasBox = std::isfinite(body.minX) && std::isfinite(body.maxX) && std::isfinite(body.minY) &&
                  std::isfinite(body.maxY);
    return body;
}

void ColliderPass::Run(const std::vector<Entity*>& entities)
{
    bodies.clear();
    // Name numbers only need to agree within a pass: a table grown large from names that come
    // and go starts again.
    if (names.size() > 4096)
    {
        names = {{"", 0}};
        lastName.clear();
        lastNumber = 0;
    }
    for (Entity* e : entities)
        if (e)
            if (CollisionBody body = MakeBody(e); body.collider || body.grid)
                bodies.push_back(body);

    ClearContacts();
    pairs.Find(bodies);
    squeezed.clear();
    running = true;
    for (uint32_t i = 0; i < bodies.size(); ++i)
    {
        const CollisionBody& bi = bodies[i];
        pairs.ForEachLater(bodies, i, [&](size_t k) { VisitPair(bi, bodies[k]); });
        EndTurn(bi);
    }
    running = false;
    Squeeze();
}

void ColliderPass::Forget(const Entity* doomed)
{
    if (!running)
        return;
    for (CollisionBody& body : bodies)
        if (body.entity == doomed)
            body = CollisionBody{nullptr, nullptr, nullptr, body.name, false, false, false, 0, 0, 0, 0};
    squeezed.erase(std::remove(squeezed.begin(), squeezed.end(), doomed), squeezed.end());
}

void ColliderPass::ClearContacts() const
{
    // On odd frames the previous pass's contacts stay and this pass adds to them.
    if (WindowSystem::GetInstance().frameCounter % 2 == 0)
        for (const CollisionBody& body : bodies)
            if (body.collider)
            {
                body.collider->Pushed = false;
                body.collider->Contacts.clear();
            }
}

// One pair of the walk: the collider pair test, masks and names permitting, then the terrain.
// The bodies are read again after the pair test: its callbacks may have deleted either entity.
void ColliderPass::VisitPair(const CollisionBody& bi, const CollisionBody& bk)
{
    if (bi.collider && bk.collider)
    {
        if (!bi.TestedWith(bk))
            return;
        Collider::CheckPair(bi.collider, bk.collider);
    }
    if (bk.collider && bi.grid && bk.collider->PixelGridCollider)
        bi.grid->CollideLine(bk.collider);
    else if (bi.collider && bk.grid && bi.collider->PixelGridCollider)
        bk.grid->CollideLine(bi.collider);
}

void ColliderPass::EndTurn(const CollisionBody& body)
{
    Collider* collider = body.collider;
    if (!collider)
        return;
    if (HasOpposites(collider->Contacts))
        squeezed.push_back(body.entity);
    if (collider->ColliderType == Collider::TypeLine)
        static_cast<ColliderLine*>(collider)->PaintContacts();
}

void ColliderPass::Squeeze()
{
    // By serial: a handler may delete another squeezed entity.
    std::vector<uint64_t> serials;
    for (const Entity* e : squeezed)
        serials.push_back(e->Serial);
    for (uint64_t serial : serials)
        if (Entity* e = Entity::Living(serial); e && (!EntityList::OnSqueezed || !EntityList::OnSqueezed(e)))
            e->IsDestroyed = true;
}
