/*
 * Drives each walking bot: it turns collider contacts and pixel-grid probes into walking, turning,
 * waiting, falling, dying and leaving through an exit, and keeps the shared exit and death counts
 * on BehaviorCountBoard. OnUpdate runs the frame's steps in order (facing, fall detection,
 * umbrella drag, the Leaving state, the job step, then walking). OnCollision, installed as the
 * collider's callback in OnInit, and OnPixelCollision feed it landings, walls, hazards and exits
 * through the flags they share. A bot is removed by setting StateNext to Leaving: Leave then
 * either walks it into its exit or counts its death, and may lay a spotlight over the bot that
 * settles the level.
 */
#include "game/BehaviorMonkey.h"

#include "engine/TraceSystem.h"
#include "game/BehaviorCountBoard.h"
#include "game/BehaviorMonkey_Shared.h"
#include "game/BehaviorSpawner.h"
#include "game/BehaviorSpotlight.h"
#include "game/BehaviorSpotlightEdge.h"
#include "game/Collider.h"
#include "game/Physics.h"
#include "game/PixelContact.h"
#include "game/PixelGrid.h"
#include "graphics/Animation.h"
#include "graphics/AnimationSequencer.h"
#include "graphics/Sprite.h"
#include "scene/Archetypes.h"
#include "scene/Entity.h"
#include "scene/EntityList.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "ui/ButtonComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
using namespace MonkeyShared;

// The pixel probe indices under short names; solid[] and Probes[] below are read by them.
constexpr size_t BottomLeft = PixelContact::BottomLeft;
constexpr size_t BottomRight = PixelContact::BottomRight;
constexpr size_t TopRight = PixelContact::TopRight;
constexpr size_t TopLeft = PixelContact::TopLeft;
constexpr size_t BottomCentre = PixelContact::BottomCentre;

// The collision pass hands squeezed entities here: a bot decides for itself.
bool SqueezeBot(Entity* squeezed)
{
    // An entity without a bot behaviour is answered with false and left untouched.
    BehaviorMonkey* bot = squeezed ? squeezed->GetComponent<BehaviorMonkey>() : nullptr;
    if (!bot)
        return false;
    bot->Squeeze();
    return true;
}
// Installs the handler during this file's static initialisation: the comma expression assigns
// EntityList::OnSqueezed and yields true, so no call is needed at start-up.
const bool SqueezeInstalled = (EntityList::OnSqueezed = &SqueezeBot, true);
}   // namespace

namespace MonkeyShared
{
// Cell coordinates no grid reaches; beyond them a position is treated as off the grid.
constexpr float CellLimit = 1.0e6f;

// Rejects NaN, infinities and magnitudes over CellLimit before the cast, so the int conversion
// cannot overflow; otherwise it floors, so -0.5 gives -1 and 2.7 gives 2. On false, cell is left
// unchanged.
bool FloorToCell(float value, int& cell)
{
    if (!std::isfinite(value) || std::fabs(value) > CellLimit)
        return false;
    cell = static_cast<int>(std::floor(value));
    return true;
}

// Checks the grid coordinate the position maps to (x times CellSize plus the origin) against the
// same limits before asking the grid. False means cx, cy and inside are untouched; true only says
// the numbers were usable, and inside carries whether the cell lies in the grid.
bool WorldToCellChecked(const PixelGrid& grid, float x, float y, int& cx, int& cy, bool& inside)
{
    const float gx = x * grid.CellSize + grid.Origin.x;
    const float gy = y * grid.CellSize + grid.Origin.y;
    if (!std::isfinite(gx) || !std::isfinite(gy) || std::fabs(gx) > CellLimit || std::fabs(gy) > CellLimit)
        return false;
    inside = grid.WorldToCell(Vec3{x, y, 0}, cx, cy);
    return true;
}

void AddToScene(Entity* entity)
{
    if (!entity)
        return;
    // The entity is either handed to the current scene or deleted here, so the caller never keeps
    // it.
    if (Scene* scene = CurrentScene())
        scene->AddEntity(entity);
    else
        delete entity;
}
}   // namespace MonkeyShared

// The copy keeps the original's settings and state, but starts with no wall hit, no dig or bridge
// finished or under way, and no saved top speed.
Component* BehaviorMonkey::Clone() const
{
    BehaviorMonkey* copy = new BehaviorMonkey(*this);
    copy->WorldBoundHit = false;
    copy->DigDone = false;
    copy->BridgeDone = false;
    copy->BridgeRowSet = false;
    copy->BridgeRow = 0;
    copy->BridgeStartColumn = 0;
    copy->BridgeStarted = false;
    copy->SavedMaxVelocity = {0, 0, 0};
    return copy;
}

void BehaviorMonkey::Write(json& out) const
{
    // The base writes first, so the Type written here replaces its own.
    Behavior::Write(out);
    out["Type"] = "BehaviorMonkey";
    out["FallDeathThreshold"] = FallDeathThreshold;
    out["TunnelSize"] = json::array({TunnelSize.x, TunnelSize.y});
}

void BehaviorMonkey::Read(const json& in)
{
    // A saved bot carries the fixed state keys; taking them would send it straight into its
    // leaving state, so a bot always starts by entering Alive.
    const int32_t current = StateCurrent;
    const int32_t next = StateNext;
    Behavior::Read(in);
    StateCurrent = current;
    StateNext = next;
    ReadKey(in, "FallDeathThreshold", FallDeathThreshold);
    ReadKey(in, "TunnelSize", TunnelSize);   // width, height
}

void BehaviorMonkey::PostCreate()
{
    ButtonComponent* button = Parent ? Parent->GetComponent<ButtonComponent>() : nullptr;
    if (!button)
        return;
    // The callback captures this bot. An umbrella bot keeps its bluish tint, brightened on hover;
    // any other bot goes from plain to brightened. States other than Released, Idle and Hover
    // leave the tint as it is.
    button->AddCallback(this, [this](ButtonComponent::state state) {
        switch (state)
        {
        case ButtonComponent::Released:
        case ButtonComponent::Idle:
            Umbrella ? SetTint(0.7f, 0.7f, 1.0f) : SetTint(1.0f, 1.0f, 1.0f);
            break;
        case ButtonComponent::Hover:
            Umbrella ? SetTint(1.0f, 1.0f, 1.3f) : SetTint(1.25f, 1.25f, 1.25f);
            break;
        default:
            break;
        }
    });
}

void BehaviorMonkey::OnInit()
{
    Physics* physics = Parent ? Parent->GetComponent<Physics>() : nullptr;
    if (!physics)
        return;
    // The archetype's horizontal acceleration is the walking speed: its magnitude is kept and the
    // acceleration cleared, so the bot stands still until OnUpdate picks a direction. A bot
    // without Physics gets no collider callback either.
    WalkSpeed = std::fabs(physics->Acceleration.x);
    physics->Acceleration.x = 0;
    physics->Acceleration.z = 0;
    // A bot loaded in any other state gets no collision callback and no fall mark.
    if (StateCurrent != MonkeyState::Alive)
        return;
    if (Collider* collider = Parent->GetComponent<Collider>())
        collider->Callback = &BehaviorMonkey::OnCollision;
    // The fall is measured from where the bot starts, not from the origin.
    if (Transform* transform = Parent->GetComponent<Transform>())
        FallMark = transform->Translation.y;
}

void BehaviorMonkey::OnUpdate(float dt)
{
    if (!Parent)
        return;
    if (Animation* animation = Parent->GetComponent<Animation>())
    {
        // Mirrors the sprite to face the walking direction; other directions keep the current
        // facing.
        if (Direction == MonkeyDirection::Left && animation->USign == 1)
            animation->USign = -1;
        else if (Direction == MonkeyDirection::Right && animation->USign == -1)
            animation->USign = 1;
    }
    Physics* physics = Parent->GetComponent<Physics>();
    Transform* transform = Parent->GetComponent<Transform>();
    if (!physics || !transform)
        return;
    Vec3& velocity = physics->Velocity;

    // A downward speed beyond 1 counts as a fall; a bot with an umbrella opens it on the first
    // frame of one.
    if (velocity.y < -1)
    {
        Airborne = true;
        FallState = MonkeyFall::Falling;
        if (Umbrella && !UmbrellaOpen)
            OpenUmbrella();
    }
    // Drag is applied every frame of the fall, so the downward speed shrinks geometrically: with a
    // drag of 0.5, -8 becomes -4, then -2.
    if (UmbrellaOpen && Airborne && velocity.y < 0)
        velocity.y *= UmbrellaDrag;
    // The bot has not moved down since the last step, so the fall is over.
    if (FallState == MonkeyFall::Falling && transform->Translation.y >= physics->PreviousPosition.y)
    {
        FallState = MonkeyFall::Landed;
        Airborne = false;
    }
    if (Airborne)
    {
        // No sideways motion in the air: a falling bot drops straight.
        velocity.x = 0;
        physics->Acceleration.x = 0;
    }

    // Leave runs each frame until the bot is destroyed, because a bot entering an exit must first
    // walk to it.
    if (StateCurrent == MonkeyState::Leaving)
    {
        Leave();
        return;
    }
    if (StateCurrent != MonkeyState::Alive)
        return;

    JobStep(dt);

    // Walking: the acceleration is set again only when a wait ends, on landing, and when a
    // job hands the bot back; Physics keeps it in between.
    if (Job == MonkeyJob::Blocker || Job == MonkeyJob::Dig || Airborne)
        return;
    // The timer keeps counting below zero when no wait is running; only Turn sets it again.
    WaitTimer -= dt;
    if (WaitTimer <= 0 && Waiting)
    {
        // A wait ending flips Left and Right; any other direction is kept.
        if (Direction == MonkeyDirection::Left || Direction == MonkeyDirection::Right)
            Direction = Direction == MonkeyDirection::Left ? MonkeyDirection::Right : MonkeyDirection::Left;
        Waiting = false;
    }
    else
    {
        // Outside a wait, the acceleration is set only after a landing or when ResumeWalk asks;
        // otherwise Physics keeps the last one.
        if (FallState != MonkeyFall::Landed && !ResumeWalk)
            return;
        if (ResumeWalk)
            ResumeWalk = false;
        else
        {
            // A landing stops the bot dead once; Stopped then keeps this branch from running again
            // until the next fall.
            velocity = {0, 0, 0};
            FallState = MonkeyFall::Stopped;
        }
    }
    if (Direction == MonkeyDirection::Left)
        physics->Acceleration.x = -WalkSpeed;
    else if (Direction == MonkeyDirection::Right)
        physics->Acceleration.x = WalkSpeed;
    physics->Acceleration.z = 0;
}

void BehaviorMonkey::Leave()
{
    // Destroy only sets the flag, so this guard keeps a bot flagged earlier from being counted
    // twice.
    if (Parent->IsDestroyed)
        return;
    Transform* transform = Parent->GetComponent<Transform>();
    Scene* scene = CurrentScene();
    using Board = BehaviorCountBoard;
    if (HasExitTarget)
    {
        // The bot whose exit would reach ExitMax gets the level's spotlight: with ExitMax 10 and
        // ExitedCount 9, it is lit while it walks in. The test runs every frame, but
        // SpotlightsCreated stops a second spotlight.
        if (int64_t{Board::ExitMax} == int64_t{Board::ExitedCount} + 1 && scene &&
            scene->SpotlightsCreated == 0)
            UpdateSpotlight(*transform);
        const Vec3& at = transform->Translation;
        // The bot counts as in once it is within 0.1 horizontally, and also vertically while
        // airborne.
        if (std::fabs(at.x - ExitTarget.x) > 0.1f || (Airborne && std::fabs(at.y - ExitTarget.y) > 0.1f))
            return;   // still walking in
        Board::ExitedCount += 1;
        Destroy();
        return;
    }

    // The level is settled by this death when too many are dead, too few are left to reach
    // the exit, or every bot is out and none is left walking. A blocker is already counted.
    // Signed counts: more deaths than bots is a negative margin, never a wrapped one.
    const int64_t dead = int64_t{Board::DeadCount} + (CountedLost ? 0 : 1);
    const int64_t total = Board::SpawnTotal;
    const int64_t spawned = BehaviorSpawner::GetSpawnedCount();
    // These mirror BehaviorCountBoard::Decide with this death included. With DeadMax 5 and
    // DeadCount 4, this bot makes dead 5 and decides. With 20 bots in all and ExitMax 10, the
    // tenth death leaves 10, not more than ExitMax, and decides too.
    const bool decides = dead >= Board::DeadMax || total - dead <= Board::ExitMax ||
                         (spawned == total && spawned - dead - Board::ExitedCount == 0);
    if (decides && scene && scene->SpotlightsCreated == 0)
        UpdateSpotlight(*transform);
    // CountedLost keeps a bot from adding to DeadCount twice.
    if (!CountedLost)
    {
        Board::DeadCount += 1;
        CountedLost = true;
    }
    // The death particle appears where the bot stood; if the archetype fails to build, nothing is
    // added.
    AddToScene(SpawnParticle("Particle_Death"));
    Play("Explode", 1.0f);
    Destroy();
}

void BehaviorMonkey::Destroy()
{
    // Only sets the flag that Leave checks; nothing is removed here.
    Parent->IsDestroyed = true;
    Log("MonkeyDead, Destroying Monkey");
}

void BehaviorMonkey::OnCollision(Entity* own, Entity* other, int contactKind)
{
    // Contacts with itself or with an entity of the same name are ignored.
    if (!own || !other || own == other || own->Name == other->Name)
        return;
    BehaviorMonkey* bot = own->GetComponent<BehaviorMonkey>();
    if (!bot)
        return;
    if (contactKind == Collider::ContactBottom && bot->Airborne)
    {
        bot->FallState = MonkeyFall::Landed;
        bot->Airborne = false;
    }
    // The world's bound is handled at most once: the bot becomes busy and leaves, which ends as a
    // death when it has no exit target.
    if (other->Name == "WorldBound" && !bot->WorldBoundHit)
    {
        bot->Busy = true;
        bot->WorldBoundHit = true;
        bot->StateNext = MonkeyState::Leaving;
    }
    // Walls, blockers and ladders turn the bot only when they are on the side it walks toward and
    // no wait is running.
    if ((contactKind == Collider::ContactLeft || contactKind == Collider::ContactRight) &&
        (other->Name == "Block" || other->Name == "MonkeyBlocker" || IsLadder(*other)))
    {
        const bool walkingSide =
            (contactKind == Collider::ContactLeft && bot->Direction == MonkeyDirection::Left) ||
            (contactKind == Collider::ContactRight && bot->Direction == MonkeyDirection::Right);
        if (bot->WaitTimer <= 0 && walkingSide)
            bot->Turn();
    }
    // A busy bot, one leaving or at work, does not take the exit. The exit's position becomes the
    // target Leave walks the bot to.
    if (other->Name == "Exit" && !bot->Busy)
    {
        Play("FinishLine", 0.75f);
        bot->Busy = true;
        // An exit without a place is entered where the bot stands.
        const Transform* exit = other->GetComponent<Transform>();
        const Transform* self = own->GetComponent<Transform>();
        bot->ExitTarget = exit ? exit->Translation : self ? self->Translation : Vec3{0, 0, 0};
        bot->HasExitTarget = true;
        MoveToward(own, bot->ExitTarget, BehaviorSpawner::ExitOutSpeed);
        bot->StateNext = MonkeyState::Leaving;
    }
    // Every contact ends with the fall check, so a landing reported here can kill a bot that
    // dropped too far.
    bot->CheckFall();
}

bool BehaviorMonkey::IsLadder(const Entity& other) { return other.Name == "MonkeyLadder"; }

void BehaviorMonkey::Turn()
{
    // Repeated contacts during a wait neither restart the timer nor flip the direction twice.
    if (Waiting)
        return;
    if (Physics* physics = Parent ? Parent->GetComponent<Physics>() : nullptr)
    {
        physics->Velocity = {0, 0, 0};
        physics->Acceleration = {0, 0, 0};   // Physics puts gravity back itself
    }
    Waiting = true;
    // The direction itself flips in OnUpdate when this timer runs out.
    WaitTimer = BehaviorSpawner::MonkeyWaitDuration;
}

void BehaviorMonkey::CheckFall()
{
    Transform* transform = Parent ? Parent->GetComponent<Transform>() : nullptr;
    if (!transform)
        return;
    const float y = transform->Translation.y;
    // In the air the mark follows the highest point reached, so the rise of a jump counts toward
    // the drop.
    if (Airborne)
    {
        if (y > FallMark)
            FallMark = y;
        return;
    }
    // On the ground at or above the mark nothing changes; a drop is measured from the mark to
    // where the bot now stands.
    if (y >= FallMark)
        return;
    if (UmbrellaOpen)
    {
        UmbrellaOpen = false;
        SetAnimationState("Animation_Walk");
        SetTint(0.7f, 0.7f, 1.0f);
    }
    // A bot with an umbrella survives any drop. For example, with the mark at 10, the bot standing
    // at 4 and a threshold of 5, the drop of 6 sends it to Leaving. The mark then moves to the
    // ground, so the same drop is not counted again.
    if (!Umbrella && FallMark - y >= FallDeathThreshold)
        StateNext = MonkeyState::Leaving;
    FallMark = y;
}

void BehaviorMonkey::Squeeze()
{
    // A busy bot, for instance one already leaving, ignores the squeeze.
    if (Busy)
        return;
    Busy = true;
    StateNext = MonkeyState::Leaving;
}

void BehaviorMonkey::OnPixelCollision(const PixelContact& contact)
{
    if (!Parent || !contact.Grid)
        return;
    PixelGrid& grid = *contact.Grid;
    // A job acts on the terrain once it has started: one given after this frame's update waits
    // for the next, whatever order the entities update in.
    if (StateCurrent == MonkeyState::Alive && Busy)
    {
        if (Job == MonkeyJob::Dig)
            DigDone = Dig(contact);
        else if (Job == MonkeyJob::Bridge)
            BridgeDone = LayBridge(contact);
    }

    bool solid[5];
    bool lethal = false;
    // Any of the five probes touching a lethal cell kills the bot.
    for (size_t i = 0; i < 5; ++i)
    {
        const auto probe = static_cast<PixelContact::Probe>(i);
        solid[i] = contact.IsSolid(probe);
        lethal = lethal || contact.IsLethal(probe);
    }
    if (solid[BottomCentre] || solid[BottomLeft] || solid[BottomRight])
        Airborne = false;
    if (lethal)
        StateNext = MonkeyState::Leaving;

    Physics* physics = Parent->GetComponent<Physics>();
    Transform* transform = Parent->GetComponent<Transform>();
    if (!physics || !transform)
        return;
    Vec3& at = transform->Translation;
    const Vec3& scale = transform->Scale;
    // One grid cell in world units, since a world unit spans CellSize cells.
    const float cell = 1.0f / grid.CellSize;
    // A wall is solid at both the top and bottom corners on the side the bot faces; a bottom
    // corner alone is handled as ground below.
    const bool wall = (Direction == MonkeyDirection::Left && solid[TopLeft] && solid[BottomLeft]) ||
                      (Direction == MonkeyDirection::Right && solid[TopRight] && solid[BottomRight]);
    if (wall)
    {
        // A tunneller stands at its wall until it has cut it. One still walking to a wall to cut
        // starts on this one, or gives up at it when there is nothing in it to cut.
        if (Job == MonkeyJob::Tunnel && TunnelPhase == MonkeyTunnel::Seeking)
            TunnelHasWork(grid) ? BeginCut() : EndTunnel();
        // A tunneller never turns at a wall; every other bot turns unless a wait is running.
        if (WaitTimer <= 0 && Job != MonkeyJob::Tunnel)
            Turn();
        // The bot is pushed out. Facing left, its left edge goes one cell right of the bottom-left
        // probe; facing right, its right edge goes to the bottom-right probe.
        physics->Velocity = {0, 0, 0};
        // Out of the wall, and onto the ground when the far bottom corner stands on some.
        if (Direction == MonkeyDirection::Left)
            at.x = contact.Probes[BottomLeft].World.x + cell + scale.x / 2;
        else
            at.x = contact.Probes[BottomRight].World.x - scale.x / 2;
        // When the bottom corner away from the wall stands on solid ground, the bot's bottom is
        // lifted to one cell above the bottom-right probe and its fall stops.
        if (solid[Direction == MonkeyDirection::Left ? BottomRight : BottomLeft])
        {
            at.y = contact.Probes[BottomRight].World.y + cell + scale.y / 2;
            physics->Velocity.y = 0;
        }
        transform->Dirty = true;
    }
    else
    {
        // Snapping to the ground: the centre probe always lands the bot. A corner alone does so
        // only while the bot moves faster than 0.2 vertically or 0.5 horizontally, so a slow bot
        // touching ground with one corner is left where it is.
        const bool slow = std::fabs(physics->Velocity.y) <= 0.2f && std::fabs(physics->Velocity.x) <= 0.5f;
        const bool corners = solid[BottomLeft] || solid[BottomRight];
        if (solid[BottomCentre] || (!slow && corners))
        {
            at.y = contact.Probes[BottomRight].World.y + cell + scale.y / 2;
            physics->Velocity.y = 0;
            transform->Dirty = true;
        }
    }
    // Runs after any snap, so the drop is measured from the corrected height.
    CheckFall();
}

void BehaviorMonkey::Stop()
{
    // Only horizontal motion is stopped; vertical speed and gravity stay.
    if (Physics* physics = Parent->GetComponent<Physics>())
    {
        physics->Velocity.x = 0;
        physics->Acceleration.x = 0;
    }
}

void BehaviorMonkey::SetAnimationState(const std::string& name)
{
    if (AnimationSequencer* sequencer = Parent->GetComponent<AnimationSequencer>())
        sequencer->SetState(name);
}

void BehaviorMonkey::SetTint(float r, float g, float b)
{
    Sprite* sprite = Parent ? Parent->GetComponent<Sprite>() : nullptr;
    // Without a sprite or its draw request, the tint is skipped.
    if (!sprite || !sprite->request)
        return;
    sprite->request->tint[0] = r;
    sprite->request->tint[1] = g;
    sprite->request->tint[2] = b;
}

Entity* BehaviorMonkey::SpawnParticle(const std::string& archetype) const
{
    Entity* particle = new Entity();
    // The returned entity belongs to the caller, and AddToScene takes it. The result is null when
    // the archetype fails to build.
    if (!FactoryBuild(*particle, archetype))
    {
        delete particle;   // no such archetype: said so by the factory
        return nullptr;
    }
    particle->IsSpawned = true;
    const Transform* own = Parent ? Parent->GetComponent<Transform>() : nullptr;
    // The particle is placed on the bot when both have a transform; otherwise the archetype's own
    // place is kept.
    if (Transform* place = particle->GetComponent<Transform>(); place && own)
    {
        place->Translation = own->Translation;
        place->Dirty = true;
    }
    return particle;
}

void BehaviorMonkey::UpdateSpotlight(Transform& focus)
{
    Scene* scene = CurrentScene();
    if (!scene)
        return;
    // Builds an archetype at the focus; a failed build yields null, which AimSpotlight and
    // AddToScene both skip.
    const auto place = [&](const char* archetype) -> Entity* {
        Entity* entity = new Entity();
        if (!FactoryBuild(*entity, archetype))
        {
            delete entity;
            return nullptr;
        }
        entity->IsSpawned = true;
        if (Transform* at = entity->GetComponent<Transform>())
        {
            at->Translation = focus.Translation;
            at->Dirty = true;
        }
        return entity;
    };
    Entity* spotlight = place("Spotlight");
    Entity* edges[4] = {};
    for (Entity*& edge : edges)
        edge = place("SpotlightEdge");
    AimSpotlight(spotlight, edges, focus);
    AddToScene(spotlight);
    for (Entity* edge : edges)
        AddToScene(edge);
    // The spotlight is counted even when a build failed; once counted, Leave's checks lay no
    // other.
    scene->SpotlightsCreated += 1;
}

// The spotlight learns which bot it shows; each edge follows the spotlight on its own side.
void BehaviorMonkey::AimSpotlight(Entity* spotlight, Entity* (&edges)[4], Transform& focus)
{
    if (!spotlight)
        return;
    // Every BehaviorSpotlight component on the spotlight gets the focus, not just the first.
    for (Component* c : spotlight->components)
        if (auto* light = dynamic_cast<BehaviorSpotlight*>(c))
            light->Focus = &focus;
    Transform* lightPlace = spotlight->GetComponent<Transform>();
    for (int i = 0; i < 4; ++i)
        if (edges[i])
            if (auto* edge = edges[i]->GetComponent<BehaviorSpotlightEdge>())
            {
                edge->SpotlightTransform = lightPlace;
                // Edge i follows the spotlight on side i, from 0 to 3, in the order the edges were
                // built.
                edge->EdgeIndex = i;
            }
}

void MoveToward(Entity* entity, const Vec3& target, float speed)
{
    if (!entity)
        return;
    const Transform* transform = entity->GetComponent<Transform>();
    Physics* physics = entity->GetComponent<Physics>();
    if (!transform || !physics)
        return;
    const Vec3 d{target.x - transform->Translation.x, target.y - transform->Translation.y,
                 target.z - transform->Translation.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The negated test also turns away a NaN length. For example, from (0,0,0) to (3,4,0) at speed
    // 2 the length is 5, and the velocity becomes (1.2, 1.6, 0).
    if (!(length > 1.0e-6f))
        return;   // there already, or too close to tell which way
    physics->Velocity = {d.x / length * speed, d.y / length * speed, d.z / length * speed};
}
