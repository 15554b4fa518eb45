/*
 * Shared collider behaviour: saving and loading the kind, collision and mask keys, the overlap
 * test for circles and lines, pushing one entity out of another's box, and the pair check that
 * ties them together. CheckPair first asks Overlaps. It then compares the two ResolveCollision
 * values to choose which entity ResolveOverlap moves, and calls each collider's callback with the
 * returned side. ResolveOverlap treats each Transform's translation and scale as an axis-aligned
 * box and records the side on the pushed entity's first collider.
 */
#include "game/Collider.h"

#include "engine/TraceSystem.h"
#include "game/ColliderCircle.h"
#include "game/ColliderLine.h"
#include "game/ColliderPass.h"
#include "game/Physics.h"
#include "scene/Entity.h"
#include "scene/EntityList.h"
#include "scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
// Wherever colliders exist, entity lists test them in their collision pass.
const bool PassInstalled = (EntityList::MakeCollisionPass = &ColliderPass::Make, true);

// Indexed by Type value, so the order must follow the enum; TypeToString checks the range before
// indexing.
constexpr const char* KindNames[] = {"none", "circle", "rectangle", "triangle", "line"};

// The shape a collider has: only circles and lines have one.
const ColliderCircle* AsCircle(const Collider* c)
{
    // The kind is checked before the cast, so a collider of any other kind gives null without a
    // cast.
    return c->ColliderType == Collider::TypeCircle ? dynamic_cast<const ColliderCircle*>(c) : nullptr;
}
const ColliderLine* AsLine(const Collider* c)
{
    return c->ColliderType == Collider::TypeLine ? dynamic_cast<const ColliderLine*>(c) : nullptr;
}

Transform* TransformOf(const Collider* c)
{
    return c->Parent ? c->Parent->GetComponent<Transform>() : nullptr;
}

float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The line collider of a pushed-out entity shows the edge that touched.
void MarkEdge(Entity* entity, int edge)
{
    if (ColliderLine* line = entity->GetComponent<ColliderLine>())
        line->EdgeColors[static_cast<size_t>(edge)] = ColliderLine::Touched;
}
}   // namespace

std::string Collider::TypeToString(int kind)
{
    // TypeNone and any value outside 1 to 4 give "none".
    return kind >= TypeCircle && kind <= TypeLine ? KindNames[kind] : "none";
}

int Collider::TypeFromString(const std::string& text)
{
    // The search starts at TypeCircle, so the text "none" and any unknown text both return
    // TypeNone.
    for (int kind = TypeCircle; kind <= TypeLine; ++kind)
        if (text == KindNames[kind])
            return kind;
    return TypeNone;
}

void Collider::WriteKindAndCollision(json& out) const
{
    out["ColliderType"] = TypeToString(ColliderType);
    out["Collision"] = Collision;
}

void Collider::Write(json& out) const
{
    WriteKindAndCollision(out);
    out["ResolveCollision"] = ResolveCollision;
    out["PixelGridCollider"] = PixelGridCollider;
    out["Collision Mask"] =
        json::array({CollisionMask[MaskPaired], CollisionMask[MaskCarried], CollisionMask[MaskSameName]});
}

void Collider::ReadKindAndCollision(const json& in)
{
    // Without the key, the kind set by the constructor stays.
    if (std::string text; in.contains("ColliderType"))
    {
        ReadKey(in, "ColliderType", text);
        if (TypeFromString(text) == ownKind)
            ColliderType = ownKind;
        else
            // The shape tests go by kind: a kind that is not the class's would test the wrong shape.
            Log("COLLIDER: [", GetName(), "] \"ColliderType\" \"", text,
                "\" does not match the class; kept \"", TypeToString(ownKind), "\"");
    }
    ReadKey(in, "Collision", Collision);
}

void Collider::Read(const json& in)
{
    ReadKindAndCollision(in);
    ReadKey(in, "ResolveCollision", ResolveCollision);
    ReadKey(in, "PixelGridCollider", PixelGridCollider);
    // A missing mask sets all three flags: the collider pairs and is tested against its own name
    // too.
    if (!in.contains("Collision Mask"))
    {
        CollisionMask.set();
        return;
    }
    const json& mask = in.at("Collision Mask");
    const char* const flags = "an array of true or false values";
    if (!mask.is_array())
        throw KeyRefusal("Collision Mask", flags, mask);
    // Entries past the third are neither checked nor read; for example, [true] leaves only
    // MaskPaired set.
    const size_t given = std::min(mask.size(), CollisionMask.size());
    // Every entry is checked before any flag is written, so a refused mask leaves the previous
    // flags as they were.
    for (size_t flag = 0; flag < given; ++flag)
        if (!mask[flag].is_boolean())
            throw KeyRefusal("Collision Mask", flags, mask);
    // A shorter array clears the flags it does not give.
    for (size_t flag = 0; flag < CollisionMask.size(); ++flag)
        CollisionMask[flag] = flag < given && mask[flag].get<bool>();
}

bool Collider::Overlaps(const Collider* other) const
{
    if (!other)
        return false;
    const ColliderCircle* circleA = AsCircle(this);
    const ColliderCircle* circleB = AsCircle(other);
    // A circle is never taken as a line as well, so each side is a circle, a line or neither.
    const ColliderLine* lineA = circleA ? nullptr : AsLine(this);
    const ColliderLine* lineB = circleB ? nullptr : AsLine(other);
    if (circleA && circleB)
    {
        const Transform* ta = TransformOf(this);
        const Transform* tb = TransformOf(other);
        if (!ta || !tb)
            return false;
        const float dx = ta->Translation.x - tb->Translation.x;
        const float dy = ta->Translation.y - tb->Translation.y;
        const float dz = ta->Translation.z - tb->Translation.z;
        const float reach = circleA->Radius + circleB->Radius;
        // Touching at exactly the summed radii counts as an overlap; comparing squares avoids a
        // square root.
        return reach * reach >= dx * dx + dy * dy + dz * dz;
    }
    if (lineA && lineB)
        return lineA->IntersectsLine(*lineB);
    const ColliderCircle* circle = circleA ? circleA : circleB;
    const ColliderLine* line = lineA ? lineA : lineB;
    // Any pair involving a rectangle, a triangle or no kind ends here and never overlaps.
    if (!circle || !line)
        return false;
    const Transform* centre = TransformOf(circle);
    return centre && line->TouchesCircle(centre->Translation, circle->Radius * centre->Scale.x);
}

int Collider::ResolveOverlap(Entity* pushed, Entity* other)
{
    Transform* tr = pushed ? pushed->GetComponent<Transform>() : nullptr;
    Transform* to = other ? other->GetComponent<Transform>() : nullptr;
    Physics* body = pushed ? pushed->GetComponent<Physics>() : nullptr;
    if (!tr || !to || !body)
        return ContactNone;

    float x = tr->Translation.x;
    float y = tr->Translation.y;
    // Scale is read as the full width and height, so its halves give the box extents around
    // Translation.
    const float hr = tr->Scale.y * 0.5f, wr = tr->Scale.x * 0.5f;
    const float ho = to->Scale.y * 0.5f, wo = to->Scale.x * 0.5f;
    const float ox = to->Translation.x, oy = to->Translation.y;
    const float overlap[4] = {
        (y + hr) - (oy - ho),   // top against the other's bottom
        (y - hr) - (oy + ho),   // bottom against the other's top
        (x - wr) - (ox + wo),   // left against the other's right
        (x + wr) - (ox - wo),   // right against the other's left
    };
    // The side with the smallest absolute overlap wins, and ties keep the earlier side. Example:
    // pushed at y 0, height 2; other at y 1.5, height 2; both at x 0, width 2. Top gives 0.5,
    // bottom -3.5, left -2 and right 2, so the top is chosen.
    int side = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(overlap[i]) < std::fabs(overlap[side]))
            side = i;

    constexpr float margin = 0.001f;
    Vec3& v = body->Velocity;
    switch (side)
    {
    case ContactTop:
        // After the move, the top sits 0.001 inside the other's bottom (1 - 0.499 = 0.501 against
        // 0.5). Only an upward velocity is stopped, together with z. A top contact marks no edge.
        y -= overlap[0] - margin;
        if (v.y > 0)
            v.y = v.z = 0;
        break;
    case ContactBottom:
        // A body that is not falling keeps its place: it stands 0.001 inside the floor.
        if (v.y < 0)
        {
            y += -margin - overlap[1];
            v.y = v.z = 0;
        }
        // The bottom edge is marked even when the body was not moved.
        MarkEdge(pushed, ColliderLine::EdgeBottom);
        break;
    case ContactLeft:
        x -= overlap[2] - margin;
        if (v.x < 0)
            v.x = v.z = 0;
        MarkEdge(pushed, ColliderLine::EdgeLeft);
        break;
    // Only ContactRight remains for side.
    default:
        x += -margin - overlap[3];
        if (v.x > 0)
            v.x = v.z = 0;
        MarkEdge(pushed, ColliderLine::EdgeRight);
        break;
    }
    // The translation is written back and Dirty is set even when nothing moved, as for a bottom
    // contact while not falling.
    tr->Translation.x = x;
    tr->Translation.y = y;
    tr->Dirty = true;

    // The side goes to whatever GetComponent<Collider> returns for the pushed entity, not
    // necessarily the collider that overlapped.
    Collider* first = pushed->GetComponent<Collider>();
    if (first)
        first->Contacts.push_back(side);
    if (const Physics* otherBody = other->GetComponent<Physics>(); otherBody && first)
    {
        const Vec3& u = otherBody->Velocity;
        // The other body counts as moving in only when it moves faster than the margin towards the
        // touched side; for ContactTop, downward faster than 0.001.
        const bool movesIn = (side == ContactTop && u.y < -margin) ||
                             (side == ContactBottom && u.y > margin) ||
                             (side == ContactLeft && u.x > margin) || (side == ContactRight && u.x < -margin);
        if (movesIn)
            first->Pushed = true;
    }
    return side;
}

void Collider::CheckPair(Collider* a, Collider* b)
{
    if (!b || a == b)
        return;
    Entity* ea = GetParent(a);
    if (!a)
        return;
    Entity* eb = b->Parent;
    if (!ea || !eb || !a->Overlaps(b))
        return;

    const int ra = a->ResolveCollision, rb = b->ResolveCollision;
    int contact = ContactNone;
    // A collider with -1 is never pushed. When its partner resolves, the -1 collider, if it is a
    // line, shows every edge touched. Two -1 colliders change nothing.
    if (ra == -1)
    {
        if (rb != -1)
            if (ColliderLine* line = dynamic_cast<ColliderLine*>(a))
                line->MarkAllTouched();
    }
    else if (rb == -1)
    {
        if (ColliderLine* line = dynamic_cast<ColliderLine*>(b))
            line->MarkAllTouched();
    }
    else if (ra > rb)
        contact = ResolveOverlap(ea, eb);
    else if (rb > ra)
        contact = ResolveOverlap(eb, ea);
    else if (ra == 1)
    {
        // Equal claims: the faster body gives way; a body without Physics never moves.
        const Physics* pa = ea->GetComponent<Physics>();
        const Physics* pb = eb->GetComponent<Physics>();
        if (pa && pb)
        {
            const float sa = Length(pa->Velocity), sb = Length(pb->Velocity);
            if (sa > sb)
                contact = ResolveOverlap(ea, eb);
            else if (sb > sa)
                contact = ResolveOverlap(eb, ea);
        }
        else if (pa)
            contact = ResolveOverlap(ea, eb);
        else if (pb)
            contact = ResolveOverlap(eb, ea);
    }
    // Taken before any callback so that Living can tell afterwards whether the same entities
    // remain.
    const uint64_t serialA = ea->Serial, serialB = eb->Serial;
    // Each callback receives its own entity first and the same contact value, which is the side of
    // whichever entity was pushed.
    if (a->Callback)
        a->Callback(ea, eb, contact);
    // The first callback may have deleted either entity: the other then hears nothing.
    if (Entity::Living(serialA) != ea || Entity::Living(serialB) != eb)
        return;
    if (b->Callback)
        b->Callback(eb, ea, contact);
}
