/*
 * Translates between the match and the computer players, keeping no state of its own, so results
 * follow from the arguments and the game's present state. Game-wide questions go through View to
 * the game port; questions about one player go through PlayerAt, which turns a bad index into null
 * so that the caller can return its neutral result. PopulatePlayerPointerList builds the pointer
 * list that the indexed functions take, so it has to be run again when the game's players change.
 * In the other direction, ProcessGameMessages passes the frame's events to the AI module, with
 * items and tricks renumbered on the way.
 */
#include "ai/AITalkToGame.h"

#include "ai/AIGamePort.h"
#include "ai/AIModule.h"
#include "game/model/GagCatalogue.h"
#include "game/model/TrickCatalogue.h"
#include "game/model/WallMovement.h"

#include <cmath>

namespace
{

typedef math::vector<double, 2> vec2;

// The cast is unchecked: the untyped pointer must have been made from an AIGamePort pointer, as
// GameToAI::InitAI_SetGamePointer does, and not straight from a pointer to a derived class, whose
// address may differ.
AIGamePort* View(void* game)
{
    return static_cast<AIGamePort*>(game);
}

// A null entry in the list comes back as null too, so one test in the caller covers both a bad
// index and an entry without a player.
AIPlayerView const* PlayerAt(std::vector<void*> const& players, unsigned index)
{
    if (index >= players.size())
        return nullptr;
    return static_cast<AIPlayerView const*>(players[index]);
}

// Game item kind to the AI's item kind.
int const ItemKindTable[] = {1, 4, 3, 0, 5, 2};
// AIKindOfItemKind indexes the table with whatever passes IsItemKind, so a new item kind without
// an entry here has to stop the build.
static_assert(std::size(ItemKindTable) == ItemKindCount, "an AI kind for every item kind");

} // namespace

namespace AITalkToGame
{

// The range test comes before the table is read. Game kind 2 gives 3, for example, while kind 6
// gives -1.
int AIKindOfItemKind(int gameKind)
{
    return IsItemKind(gameKind) ? ItemKindTable[gameKind] : -1;
}

// Entries without a player are skipped, so the result stays 0 when no entry has one.
double GetMaxPlayerRadius(void* game)
{
    if (!game)
        return 0.0;
    double best = 0.0;
    for (AIGamePort::PlayerEntry const& e : View(game)->Players())
        if (e.player && e.player->CollisionRadius() > best)
            best = e.player->CollisionRadius();
    return best;
}

int CheckConnection(void* game, double x1, double y1, double x2, double y2)
{
    if (!game)
        return 0;
    // Sweeping the largest radius means that a connection found free has room for every present
    // player, whichever one later walks it.
    collision::Circle circle;
    circle.center = vec2(x1, y1);
    circle.radius = GetMaxPlayerRadius(game);
    // The whole displacement serves as the velocity, so time 1 is arrival at the far end: from (2,
    // 3) to (5, 7) it is (3, 4).
    vec2 const v(x2 - x1, y2 - y1);
    for (collision::Box const& box : View(game)->WallBoxes())
        if (collision::intersects(circle, v, box, nullptr, nullptr))
            return 1;
    return 0;
}

bool CheckPathForCollision(void* game, double startX, double startY, double goalX, double goalY,
                           double radius, double* stopX, double* stopY, unsigned* wallBox,
                           unsigned* cornerA, unsigned* cornerB, unsigned* cornerC,
                           double* wallVec1X, double* wallVec1Y, double* wallVec2X,
                           double* wallVec2Y, bool* cornerBlocked)
{
    if (!game)
        return false;
    vec2 reached(0.0, 0.0);
    // Set before the sweep, because CheckMovement receives the same pointer and has the last word
    // on it.
    if (cornerBlocked)
        *cornerBlocked = true;
    bool const hit =
        walls::CheckMovement(View(game)->WallBoxes(), vec2(startX, startY), vec2(goalX, goalY),
                             radius, &reached, wallBox, cornerA, cornerB, cornerC, wallVec1X,
                             wallVec1Y, wallVec2X, wallVec2Y, cornerBlocked);
    if (stopX)
        *stopX = reached[0];
    if (stopY)
        *stopY = reached[1];
    return hit;
}

// A missing player and a gag outside the catalogue both end as AINoGag, so callers cannot tell the
// two apart.
aiplayer::e_GAGTYPES CheckPlayerGagInventory(std::vector<void*> const& players, unsigned index)
{
    AIPlayerView const* p = PlayerAt(players, index);
    int const gag = p ? p->CurrentGag() : NoGag;
    return static_cast<aiplayer::e_GAGTYPES>(IsGag(gag) ? GagCatalogue[gag].aiNumber : AINoGag);
}

GagRow const* GagRowOfAINumber(int aiGag)
{
    // Iterating by reference matters: the address returned is that of the catalogue's own row, not
    // of a loop copy.
    for (GagRow const& row : GagCatalogue)
        if (row.aiNumber == aiGag)
            return &row;
    return nullptr;
}

// The state between calls lives in *boosting, so the caller must keep one flag per player and pass
// the same one every time.
int EvaluateBoost(void*, std::vector<void*> const& players, unsigned index, bool* boosting)
{
    AIPlayerView const* p = PlayerAt(players, index);
    if (!p || !boosting)
        return 0;
    double const boost = p->BoostMeter();
    double const burden = GetPlayerInventoryBurden(nullptr, players, index);
    // Example: with 7 of 10 items the burden is 0.7, so a meter at 12 starts the boost; with 3 of
    // 10 the same meter does not.
    if (boost > 99.0 || (burden > 0.6 && boost > 10.0))
        *boosting = true;
    if (!*boosting)
        return 0;
    // The limit follows the present burden, so delivering items in mid-boost can end it: at a
    // meter of 30 a burden of 0.7 carries on, but 0.3 raises the limit to 50 and stops it. At
    // exactly 0.6 the boost starts above 99 and runs down to 5.
    double const stop = burden < 0.6 ? 50.0 : 5.0;
    if (boost < stop)
    {
        *boosting = false;
        return 0;
    }
    return 1;
}

double FindDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt(std::pow(x2 - x1, 2.0) + std::pow(y2 - y1, 2.0));
}

void GetBBWallNormal(void* game, unsigned wallBox, unsigned cornerA, unsigned cornerB, double* nx,
                     double* ny)
{
    if (!nx || !ny)
        return;
    double tx = 0.0;
    double ty = 0.0;
    if (game)
        walls::GetWallNormal(View(game)->WallBoxes(), wallBox, cornerA, cornerB, &tx, &ty);
    // Without a game, tx and ty are still zero here. The length test then picks the fixed
    // diagonal, which avoids a division by zero and still gives callers a vector of about unit
    // length.
    double const len = std::sqrt(tx * tx + ty * ty);
    if (len > 1e-5)
    {
        *nx = tx / len;
        *ny = ty / len;
    }
    else
    {
        *nx = 0.707107;
        *ny = 0.707107;
    }
}

// The four groups share one running index, so a caller can count up from 0 until it gets 0 back.
// With 3 item stations, 2 gag stations and 4 doors, the drop box is 0, the item stations 1 to 3,
// the gag stations 4 and 5, the doors 6 to 9, and 10 fails.
int GetHotSpotData(void* game, s_AIK_HOTSPOTINFO* info, unsigned index)
{
    if (!game || !info)
        return 0;
    AIGamePort const* view = View(game);
    std::size_t const s = view->ItemStationCount();
    std::size_t const g = view->GagStationCount();
    std::size_t const d = view->DoorCount();
    vec2 pos;
    int kind;
    if (index == 0)
    {
        pos = view->DropBoxPosition();
        kind = 8;
    }
    else if (index <= s)
    {
        pos = view->ItemStationPosition(index - 1);
        int const itemKind = ItemKindOfColor(view->ItemStationColour(index - 1));
        // A station whose colour belongs to no item kind is reported as 6, the same kind as a gag
        // station.
        kind = itemKind >= 0 ? ItemKindTable[itemKind] : 6;
    }
    else if (index <= s + g)
    {
        pos = view->GagStationPosition(index - s - 1);
        kind = 6;
    }
    else if (index <= s + g + d)
    {
        pos = view->DoorPosition(index - s - g - 1);
        kind = 7;
    }
    else
        return 0;
    info->x = pos[0];
    info->y = pos[1];
    info->kind = kind;
    return 1;
}

bool SearchSequenceRunning(std::vector<void*> const& players, unsigned index)
{
    AIPlayerView const* p = PlayerAt(players, index);
    return p && p->SearchPosition() < p->SearchSequence().size();
}

// Reads the position but never advances it, so the same key is returned at the next elapsed
// interval unless the game has moved the position on.
unsigned GetNextSearchSequenceAction(void* game, std::vector<void*> const& players, unsigned index,
                                     Timer* timer)
{
    AIPlayerView const* p = PlayerAt(players, index);
    if (!p || !game || !timer)
        return 0;
    std::vector<char> const& sequence = p->SearchSequence();
    unsigned const pos = p->SearchPosition();
    // Tested before the timer, so the end of a sequence is reported at once and does not use up an
    // interval.
    if (pos >= sequence.size())
        return 255;
    if (!timer->elapsed())
        return 0;
    // Codes are the key plus one, which leaves 0 free to mean that no key is due.
    switch (sequence[pos])
    {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    default:
        return 8;
    }
}

double GetPlayerCollisionRadius(std::vector<void*> const& players, unsigned index)
{
    AIPlayerView const* p = PlayerAt(players, index);
    return p ? p->CollisionRadius() : 0.0;
}

// A capacity of zero or less counts as no burden, which also keeps the division valid. The cast
// makes it a real division: 3 items of 5 give 0.6, not 0.
double GetPlayerInventoryBurden(void*, std::vector<void*> const& players, unsigned index)
{
    AIPlayerView const* p = PlayerAt(players, index);
    if (!p || p->InventoryCapacity() <= 0)
        return 0.0;
    return static_cast<double>(p->InventorySize()) / p->InventoryCapacity();
}

void GetAllPlayerWorldPositions(std::vector<void*> const& players, std::vector<double>& xs,
                                std::vector<double>& ys)
{
    for (unsigned i = 0; i < players.size(); ++i)
    {
        // GetPlayerWorldPosition leaves its outputs alone for a missing player. The zeros set here
        // are then appended, which keeps positions in step with player indices.
        double x = 0.0;
        double y = 0.0;
        GetPlayerWorldPosition(players, i, x, y);
        xs.push_back(x);
        ys.push_back(y);
    }
}

int GetNumOfGamePlayers(void* game)
{
    return game ? static_cast<int>(View(game)->Players().size()) : 0;
}

// Walks ids and players side by side, which needs Players() in ascending id order; a player out of
// order would be passed over. Players with ids 2 and 5 give 0, 0, 0, 0, 0, 1, 0, 0. A 0 may
// therefore mean the first player or nobody, and the map alone cannot tell which.
void GetPlayerIndexFromGameMap(void* game, std::vector<unsigned int>* map)
{
    if (!game || !map)
        return;
    std::vector<AIGamePort::PlayerEntry> const players = View(game)->Players();
    std::size_t next = 0;
    unsigned k = 0;
    for (int id = 0; id < 8; ++id)
    {
        // Ids the map should never hold (negative) are passed over.
        while (next < players.size() && players[next].id < id)
            ++next;
        if (next < players.size() && players[next].id == id)
        {
            map->push_back(k);
            ++next;
            ++k;
        }
        else
            map->push_back(0);
    }
}

double GetPlayerGagRadius(std::vector<void*> const& players, unsigned index)
{
    AIPlayerView const* p = PlayerAt(players, index);
    return p ? p->GagRadius() : 0.0;
}

void GetPlayerWorldPosition(std::vector<void*> const& players, unsigned index, double& x, double& y)
{
    AIPlayerView const* p = PlayerAt(players, index);
    if (!p)
        return;
    vec2 const pos = p->Position();
    x = pos[0];
    y = pos[1];
}

// Two equal points give a distance of 0 and a zero vector, not a division by zero.
double GetVector(double x1, double y1, double x2, double y2, double* ux, double* uy)
{
    double const d = FindDistance(x1, y1, x2, y2);
    double const dx = d > 0.0 ? (x2 - x1) / d : 0.0;
    double const dy = d > 0.0 ? (y2 - y1) / d : 0.0;
    if (ux)
        *ux = dx;
    if (uy)
        *uy = dy;
    return d;
}

void GetWallCornerWorldPosition(void* game, unsigned wallBox, unsigned corner, double* x, double* y)
{
    if (!game || !x || !y)
        return;
    *x = 0.0;
    *y = 0.0;
    std::vector<collision::Box> const& boxes = View(game)->WallBoxes();
    if (wallBox >= boxes.size())
        return;
    // The remainder lets a caller step past the last corner: 4 is corner 0 again.
    vec2 const p = boxes[wallBox].GetCorner(corner % 4);
    *x = p[0];
    *y = p[1];
}

double PlayerMove_RotateToFaceGoal(void* game, std::vector<void*> const& players, unsigned index,
                                   double x1, double y1, double x2, double y2, bool* flag)
{
    if (!game)
        return 0.0;
    if (flag)
        *flag = false;
    AIPlayerView const* p = PlayerAt(players, index);
    double const len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (!p || len <= 0.0)
        return 0.0;
    double const ux = (x2 - x1) / len;
    double const uy = (y2 - y1) / len;
    math::vector<double, 3> const forward = p->CameraForward();
    double const fx = forward[0];
    double const fz = forward[2];
    if (ux == fx || uy == fz)
        return 0.0;
    // Cross product of the goal direction and the view direction on the ground, where the world's
    // y is the camera's z. Its sign picks the side: facing (0, 1) with the goal towards (1, 0)
    // gives 1, hence a turn of 0.033.
    double const c = ux * fz - uy * fx;
    if (c > 0.15)
        return 0.033;
    if (c < -0.15)
        return -0.033;
    // Near the goal direction the turn shrinks with the error, so the player settles instead of
    // swinging about it: 0.1 gives 0.01.
    return c / 10.0;
}

void PopulatePlayerPointerList(void* game, std::vector<void*>& players)
{
    if (!game)
        return;
    // Null players are appended as well, so list positions keep matching the game's own order.
    for (AIGamePort::PlayerEntry const& e : View(game)->Players())
        players.push_back(static_cast<void*>(e.player));
}

void ProcessGameMessages(void* game)
{
    if (!game)
        return;
    AIGamePort* view = View(game);
    c_AIMODULE* module = view->AIModule();
    if (!module)
        return;
    // Events may come from the network: a trick outside the game's five and an
    // item event without its payload byte mean nothing to the AI.
    for (GameMessage const& m : view->Messages())
    {
        switch (m.mType)
        {
        case TrickPlayed:
            if (IsTrick(m.mValue))
                module->MessageAnnounce_TrickActivated(
                    static_cast<unsigned>(TrickAndTreatCatalogue[m.mValue].aiNumber),
                    static_cast<unsigned>(m.mPlayer));
            break;
        case DoorMoved:
            module->MessageAnnounce_TOTMoved(m.mX, m.mY);
            break;
        case ItemCollected:
        {
            if (m.mData.empty())
                break;
            int const kind = AIKindOfItemKind(m.mData[0]);
            // An item kind unknown to the AI is still announced, as kind 2, so the event's player
            // and position are not lost.
            module->MessageAnnounce_GotItem(static_cast<unsigned>(m.mPlayer), kind < 0 ? 2 : kind,
                                            m.mX, m.mY);
            break;
        }
        case GagPickedUp:
            module->MessageAnnounce_GotGag(static_cast<unsigned>(m.mPlayer), m.mX, m.mY);
            break;
        default:
            break;
        }
    }
}

// Appends without clearing, and repeats are kept: two undelivered items of one kind give two
// entries. The rating has no influence here.
void ReadPorchlarkList(std::vector<void*> const& players, unsigned index, unsigned short,
                       std::vector<unsigned short>* needed)
{
    AIPlayerView const* p = PlayerAt(players, index);
    if (!p || !needed)
        return;
    for (Item const& item : p->PlarkList())
    {
        if (item.delivered)
            continue;
        int const kind = AIKindOfItemKind(item.element.kind);
        if (kind >= 0)
            needed->push_back(static_cast<unsigned short>(kind));
    }
}

// Takes a player id, not a position in the player list as the functions above do.
bool RelocateStuckPlayer(void* game, unsigned int id)
{
    if (!game)
        return false;
    return View(game)->ResetPlayerPos(static_cast<int>(id));
}

} // namespace AITalkToGame
