/*
 * Runs the computer players over one shared knowledge base that each of them points to. The game
 * pointer, the AI players and the highway belong in place before GameProvide_StartTheGame, which
 * builds the slot maps and lets ticks through. UpdateAI then refreshes the game's players, takes
 * in the frame's events, rebuilds distances and hot spots, and has each AI player choose and carry
 * out a plan; GameProvide_GetPlayerInput passes the controls to the game. ClearAllData stops the
 * ticks and drops the match's players and highway. The route builder at the end searches the same
 * highway.
 */
#include "ai/AIModule.h"

#include "ai/AITalkToGame.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <utility>

// Starts stopped, so UpdateAI does nothing until GameProvide_StartTheGame has run with a game.
c_AIMODULE::c_AIMODULE() : m_Stopped(true) {}

void c_AIMODULE::GameProvide_GameInfoPointer(void* game)
{
    m_KB.game = game;
}

bool c_AIMODULE::CreateAIPlayer(s_CREATEAIDATA data, unsigned id)
{
    if (id >= 8)
        return false;
    // The player keeps the address of m_KB, so the module must not move while it has players. A
    // repeated id is accepted; lookups by id then find the first holder.
    m_AIPlayers.push_back(c_PLAYER(data, id, &m_KB));
    return true;
}

void c_AIMODULE::GameProvide_StartTheGame()
{
    if (!m_KB.game)
        return;
    int const n = AITalkToGame::GetNumOfGamePlayers(m_KB.game);
    // Clears slotToPlayerIndex too, so it must run before GetPlayerIndexFromGameMap fills that
    // map. The loop below needs both the map and gamePlayers.
    BuildAIMapping();
    AITalkToGame::GetPlayerIndexFromGameMap(m_KB.game, &m_KB.slotToPlayerIndex);
    m_KB.gamePlayers.clear();
    AITalkToGame::PopulatePlayerPointerList(m_KB.game, m_KB.gamePlayers);
    KB_AddAndInitPlayerDistanceSlot();
    for (c_PLAYER& p : m_AIPlayers)
    {
        p.m_Personality.ResetDesires(n);
        p.m_Personality.ResetCurrentAttributes();
        p.m_Memory.ResetLastSpotsSeen();
        // A first search starts from the waypoint where the player stands.
        double x = 0.0;
        double y = 0.0;
        AITalkToGame::GetPlayerWorldPosition(m_KB.gamePlayers, m_KB.PlayerIndexOfSlot(p.m_ID), x,
                                             y);
        p.m_Plan.m_CurrentWaypoint = p.m_Sensory.FindClosestWaypoint(&m_KB, x, y);
    }
    m_Stopped = false;
}

// Gives each of the 8 slots an entry, with 0 for a slot no AI player holds. AI players with ids 2
// and 5 give 0 0 0 0 0 1 0 0, so a 0 alone does not prove that slot 0 has an AI player.
void c_AIMODULE::BuildAIMapping()
{
    m_KB.slotToAIIndex.clear();
    m_KB.slotToPlayerIndex.clear();
    for (unsigned s = 0; s < 8; ++s)
    {
        unsigned index = 0;
        CheckPlayerIDMatch(s, &index);
        m_KB.slotToAIIndex.push_back(index);
    }
}

// A miss also writes index 0, so just the return value tells it from a match on the first AI
// player. A null index asks for the yes or no alone.
bool c_AIMODULE::CheckPlayerIDMatch(unsigned id, unsigned* index) const
{
    for (unsigned i = 0; i < m_AIPlayers.size(); ++i)
        if (m_AIPlayers[i].m_ID == id)
        {
            if (index)
                *index = i;
            return true;
        }
    if (index)
        *index = 0;
    return false;
}

void c_AIMODULE::GameProvide_GetPlayerInput(unsigned id, double* rightTurn, double* leftTurn,
                                            int* forward, int* backward, int* left, int* right,
                                            int* search, int* boost, int* gag)
{
    unsigned index = 0;
    // For an id without an AI player the outputs keep the caller's values.
    if (!CheckPlayerIDMatch(id, &index))
        return;
    m_AIPlayers[index].m_Reflex.QueryInput(rightTurn, leftTurn, forward, backward, left, right,
                                           search, boost, gag);
}

// The game pointer and the cached highway file outlive this call. The player pointers must go,
// because the module does not own them and they end with the match's players.
void c_AIMODULE::ClearAllData()
{
    m_AIPlayers.clear();
    m_KB.highway.clear();
    m_KB.playerDistances.clear();
    m_KB.gamePlayers.clear();
    KB_ClearOutHotSpotInfo();
    m_Stopped = true;
    // Keeps the next match's first tick from counting the pause between matches as a frame.
    m_Ticked = false;
}

namespace
{
bool ValidIndex(int i, std::size_t size)
{
    return i >= 0 && static_cast<std::size_t>(i) < size;
}
} // namespace

// An index that names no AI player leaves *out untouched, so callers should set it beforehand. The
// other getters that take an AI index do the same.
void c_AIMODULE::GameProvide_GetPlayerDesireData(int aiIndex, s_AIPDESIRES* out) const
{
    if (out && ValidIndex(aiIndex, m_AIPlayers.size()))
        *out = m_AIPlayers[static_cast<std::size_t>(aiIndex)].m_Personality.m_Desires;
}

// Appends to both lists without clearing them, so a caller that reuses its vectors must empty them
// first.
void c_AIMODULE::GameProvide_GetPlayerItemData(int aiIndex, std::vector<unsigned short>* needed,
                                               std::vector<unsigned short>* collected) const
{
    if (!needed || !collected || !ValidIndex(aiIndex, m_AIPlayers.size()))
        return;
    c_PLAYER::c_MEMORY const& m = m_AIPlayers[static_cast<std::size_t>(aiIndex)].m_Memory;
    for (c_PLAYER::s_AIM_PLARKLISTITEM const& i : m.m_NeededItems)
        needed->push_back(static_cast<unsigned short>(i.kind));
    for (c_PLAYER::s_AIM_PLARKLISTITEM const& i : m.m_CollectedItems)
        collected->push_back(static_cast<unsigned short>(i.kind));
}

void c_AIMODULE::GameProvide_GetPlayerMemoryData(int aiIndex, int kind,
                                                 c_PLAYER::s_AIM_LASTSEENSPOT* out) const
{
    if (out && ValidIndex(aiIndex, m_AIPlayers.size()))
        m_AIPlayers[static_cast<std::size_t>(aiIndex)].m_Memory.GetMemorizedSpotInfo(kind, out);
}

void c_AIMODULE::GameProvide_GetPlayerPersonalityData(int aiIndex, s_AIPATTRIBUTES* out) const
{
    if (out && ValidIndex(aiIndex, m_AIPlayers.size()))
        *out = m_AIPlayers[static_cast<std::size_t>(aiIndex)].m_Personality.m_CurrentAttributes;
}

void c_AIMODULE::GameProvide_GetPlayerPlanData(int aiIndex, int* plan, int* desire, int* step) const
{
    if (!plan || !desire || !step || !ValidIndex(aiIndex, m_AIPlayers.size()))
        return;
    c_PLAYER::c_MEMORY const& m = m_AIPlayers[static_cast<std::size_t>(aiIndex)].m_Memory;
    *plan = m.m_PlanCode;
    *desire = m.m_PlanDesire;
    *step = m.m_PlanStep;
}

// False once the connection number passes the end, and also for a target outside the highway. The
// four outputs are written together, and only on success.
bool c_AIMODULE::GameProvide_GetHighwayConnection(unsigned waypoint, unsigned connection,
                                                  double* x1, double* y1, double* x2,
                                                  double* y2) const
{
    if (!x1 || !y1 || !x2 || !y2 || waypoint >= m_KB.highway.size())
        return false;
    s_AIMAPWAYPOINTS const& w = m_KB.highway[waypoint];
    if (connection >= w.connections.size() ||
        w.connections[connection].target >= m_KB.highway.size())
        return false;
    s_AIMAPWAYPOINTS const& t = m_KB.highway[w.connections[connection].target];
    *x1 = w.x;
    *y1 = w.y;
    *x2 = t.x;
    *y2 = t.y;
    return true;
}

// Adds a square of zeros, one row and one position per game player: 3 players give 3 rows of 3.
// RefreshPlayers later enlarges it if needed.
void c_AIMODULE::KB_AddAndInitPlayerDistanceSlot()
{
    int const n = AITalkToGame::GetNumOfGamePlayers(m_KB.game);
    for (int i = 0; i < n; ++i)
    {
        m_KB.playerDistances.push_back(std::vector<double>(static_cast<std::size_t>(n), 0.0));
        m_KB.playerPositions.push_back(s_AIMAPPOINT());
    }
}

// The returned number is the waypoint's place in the highway, which connections and routes use to
// name it. The new node has no routes yet, so Route gives null for it.
unsigned c_AIMODULE::KB_AddHighwayNode(double x, double y)
{
    s_AIMAPWAYPOINTS w;
    w.x = x;
    w.y = y;
    m_KB.highway.push_back(w);
    return static_cast<unsigned>(m_KB.highway.size() - 1);
}

void c_AIMODULE::KB_ClearOutHotSpotInfo()
{
    m_KB.hotSpots.Clear();
}

bool c_AIMODULE::KB_ConstructHighway()
{
    return KB_ConstructHighway(AI_NODE_HIGHWAY_FILE);
}

bool c_AIMODULE::KB_ConstructHighway(std::string const& path)
{
    if (!ReadHighway(path))
        return false;
    // Copied rather than moved, so the cached network can serve the next match as well. A failed
    // read returns before this and leaves nodes added by KB_AddHighwayNode in place.
    m_KB.highway = m_ReadHighway;
    return true;
}

// Fills the cache without touching m_KB.highway, so a later KB_ConstructHighway needs no file
// access.
bool c_AIMODULE::KB_ReadHighwayAhead()
{
    return ReadHighway(AI_NODE_HIGHWAY_FILE);
}

// Remembers the outcome for the last path, failures included: a refused file is neither read nor
// reported again until another path is asked for. Changes to the file on disk go unnoticed
// meanwhile. An empty remembered path means nothing has been read.
bool c_AIMODULE::ReadHighway(std::string const& path)
{
    if (!m_ReadHighwayPath.empty() && path == m_ReadHighwayPath)
        return m_ReadHighwayGood;
    std::vector<s_AIMAPWAYPOINTS> read;
    m_ReadHighwayGood = LoadAIMapWayPoints(path, &read);
    m_ReadHighway = std::move(read);
    m_ReadHighwayPath = path;
    return m_ReadHighwayGood;
}

// ---- the AI tick ----

void c_AIMODULE::RefreshPlayers()
{
    m_KB.gamePlayers.clear();
    AITalkToGame::PopulatePlayerPointerList(m_KB.game, m_KB.gamePlayers);
    m_KB.slotToPlayerIndex.clear();
    AITalkToGame::GetPlayerIndexFromGameMap(m_KB.game, &m_KB.slotToPlayerIndex);
    std::size_t const n = m_KB.gamePlayers.size();
    if (m_KB.playerDistances.size() < n)
        m_KB.playerDistances.resize(n);
    for (std::vector<double>& row : m_KB.playerDistances)
        if (row.size() < n)
            row.resize(n, 0.0);
    if (m_KB.playerPositions.size() < n)
        m_KB.playerPositions.resize(n);
}

void c_AIMODULE::UpdateAI()
{
    if (m_Stopped)
        return;
    // The steering turns by what the frame's length allows: the time since
    // the last tick is the length of the frame its input will be used in.
    unsigned const now = SDL::SDL_timer_func()();
    // The first tick has no earlier time to measure from. When the clock has not advanced, or has
    // wrapped round, the reflexes keep their previous frame length.
    if (m_Ticked && now > m_LastTickMs)
        for (c_PLAYER& player : m_AIPlayers)
            player.m_Reflex.SetFrameLength(static_cast<double>(now - m_LastTickMs));
    m_LastTickMs = now;
    m_Ticked = true;
    // The order matters: the later steps index players through the refreshed maps, and the desires
    // are weighed on distances and hot spots measured in this same tick.
    RefreshPlayers();
    AITalkToGame::ProcessGameMessages(m_KB.game);
    KB_UpdateKnowledgeBase();
    EvaluateDesires();
}

void c_AIMODULE::EvaluateDesires()
{
    for (c_PLAYER& player : m_AIPlayers)
    {
        // The fallback lies beyond any real list size, so a slot missing from the map fails the
        // next test. The default fallback 0 would pick the first player instead.
        unsigned const p = m_KB.PlayerIndexOfSlot(player.m_ID, 0xffffffffu);
        if (p >= m_KB.gamePlayers.size())
            continue; // its game player has left
        double x = 0.0;
        double y = 0.0;
        AITalkToGame::GetPlayerWorldPosition(m_KB.gamePlayers, p, x, y);
        double const burden =
            AITalkToGame::GetPlayerInventoryBurden(m_KB.game, m_KB.gamePlayers, p);
        // Starts as no gag; EvaluateDesires may set it through the pointer, and the choice is used
        // below only if m_GagActive holds once the plan has been carried out.
        c_PLAYER::e_GAGTYPES gag = static_cast<c_PLAYER::e_GAGTYPES>(AITalkToGame::AINoGag);
        player.EvaluateDesires(&m_KB, x, y, burden, &gag);
        player.AdjustPlans(&m_KB, x, y);
        player.CarryOutCurrentPlan(x, y);
        if (player.m_GagActive)
            player.EvaluateGagUse(gag, &m_KB, x, y);
    }
}

void c_AIMODULE::MessageAnnounce_TrickActivated(unsigned trick, unsigned playerId)
{
    // Trick 1 is the only one passed on; the AI players ignore the rest.
    if (trick != 1)
        return;
    for (c_PLAYER& p : m_AIPlayers)
        p.MsgHandle_HotSpotsShuffled(playerId);
}

void c_AIMODULE::MessageAnnounce_TOTMoved(double x, double y)
{
    for (c_PLAYER& p : m_AIPlayers)
        p.UpdateItemPositionChanges(7, x, y);
}

void c_AIMODULE::MessageAnnounce_GotItem(unsigned playerId, int kind, double x, double y)
{
    // Every AI player hears that the spot changed, but only the taker's own entry records the
    // item. A taker who is no AI player finds no match, and nothing is recorded.
    for (c_PLAYER& p : m_AIPlayers)
        p.UpdateItemPositionChanges(kind, x, y);
    unsigned index = 0;
    if (CheckPlayerIDMatch(playerId, &index))
        m_AIPlayers[index].MsgHandle_RetrieveItem(kind);
}

void c_AIMODULE::MessageAnnounce_GotGag(unsigned, double x, double y)
{
    for (c_PLAYER& p : m_AIPlayers)
        p.UpdateItemPositionChanges(6, x, y);
}

void c_AIMODULE::KB_UpdateKnowledgeBase()
{
    std::size_t const n = m_KB.gamePlayers.size();
    std::vector<double> xs;
    std::vector<double> ys;
    AITalkToGame::GetAllPlayerWorldPositions(m_KB.gamePlayers, xs, ys);

    for (c_PLAYER& player : m_AIPlayers)
    {
        unsigned const p = m_KB.PlayerIndexOfSlot(player.m_ID, 0xffffffffu);
        if (p >= n)
            continue;
        player.m_Sensory.MoveTo(xs[p], ys[p]);
        for (std::size_t j = 0; j < n; ++j)
        {
            // Stored before the skip below, so the AI player's own position is recorded too.
            // Distances are filled only in the rows of AI players.
            m_KB.playerPositions[j].x = xs[j];
            m_KB.playerPositions[j].y = ys[j];
            if (j == p)
                continue;
            double const d = AITalkToGame::FindDistance(xs[p], ys[p], xs[j], ys[j]);
            m_KB.playerDistances[p][j] = d;
            player.m_Sensory.EvaluatePlayer(static_cast<unsigned>(j), d);
        }
    }

    // The lists are rebuilt from nothing every tick; without this they would grow by a full set of
    // spots each time.
    KB_ClearOutHotSpotInfo();
    s_AIK_HOTSPOTINFO working;
    // One distance per game player, or per AI player where (with repeated
    // ids) there are more of those.
    working.aiDistances.assign(std::max(n, m_AIPlayers.size()), 0.0);
    // The index i runs through the spots of all kinds in one sequence until the game has no more.
    for (unsigned i = 0; AITalkToGame::GetHotSpotData(m_KB.game, &working, i); ++i)
    {
        // Distances are filled in before push_back, because the list stores a copy of working. An
        // AI player whose game player has left keeps 0.0.
        for (std::size_t k = 0; k < m_AIPlayers.size(); ++k)
        {
            unsigned const p = m_KB.PlayerIndexOfSlot(m_AIPlayers[k].m_ID, 0xffffffffu);
            unsigned const a = m_AIPlayers[k].m_ID < m_KB.slotToAIIndex.size()
                                   ? m_KB.slotToAIIndex[m_AIPlayers[k].m_ID]
                                   : 0;
            if (p < n && a < working.aiDistances.size())
                working.aiDistances[a] =
                    AITalkToGame::FindDistance(xs[p], ys[p], working.x, working.y);
        }
        std::vector<s_AIK_HOTSPOTINFO>* list = m_KB.hotSpots.ListOfKind(working.kind);
        if (!list)
            continue;
        list->push_back(working);
        // Counts within the kind's own list, not along i: the first gag station is position 0 of
        // kind 6 however many item stations came before it.
        unsigned const position = static_cast<unsigned>(list->size() - 1);
        for (std::size_t k = 0; k < m_AIPlayers.size(); ++k)
        {
            c_PLAYER& player = m_AIPlayers[k];
            unsigned const p = m_KB.PlayerIndexOfSlot(player.m_ID, 0xffffffffu);
            if (p >= n)
                continue;
            double const d = working.aiDistances[k];
            if (player.m_Sensory.EvaluateHotSpot(working.kind, position, d) == 3)
                player.m_Memory.UpdateLastSpotSeen(working.kind, working.x, working.y, d);
        }
    }
}

// ---- the route builder ----

void c_AIMODULE::KB_GetOptimalPath(unsigned depth, std::vector<unsigned> route, unsigned target,
                                   s_AIWPPATHS* best, double distance)
{
    if (!best || route.empty())
        return;
    unsigned const w = route.back();
    if (w >= m_KB.highway.size())
        return;
    auto offer = [best](std::vector<unsigned> const& candidate, double length)
    {
        // A total of 0.0 means no route yet. On equal length the earlier route stays. A candidate
        // 0 1 3 has nodeCount 2, since the start is not counted.
        if (best->totalDistance > length || best->totalDistance == 0.0)
        {
            best->waypoints = candidate;
            best->totalDistance = length;
            best->nodeCount = static_cast<unsigned>(candidate.size() - 1);
        }
    };
    std::vector<s_AIWPCONNECTION> const& connections = m_KB.highway[w].connections;
    for (s_AIWPCONNECTION const& c : connections)
        if (c.target == target)
        {
            std::vector<unsigned> candidate = route;
            candidate.push_back(target);
            offer(candidate, distance + c.distance);
            // A direct connection ends this branch; detours to the target are not tried.
            return;
        }
    if (depth == 0)
        return;
    for (s_AIWPCONNECTION const& c : connections)
    {
        unsigned const u = c.target;
        // Skipping waypoints already on the route keeps the search from going round in circles.
        if (u >= m_KB.highway.size() || std::find(route.begin(), route.end(), u) != route.end())
            continue;
        // A route already stored from u replaces the deeper search. With route 0, u = 1 and stored
        // 1 4 7 (nodeCount 2), three entries are appended, giving 0 1 4 7, and the stored total is
        // added to the distance so far.
        s_AIWPPATHS const* r = m_KB.Route(u, target);
        if (r && r->nodeCount != 0 && r->waypoints.size() >= r->nodeCount + 1u)
        {
            std::vector<unsigned> candidate = route;
            candidate.insert(candidate.end(), r->waypoints.begin(),
                             r->waypoints.begin() + static_cast<std::ptrdiff_t>(r->nodeCount + 1));
            offer(candidate, distance + c.distance + r->totalDistance);
            continue;
        }
        double const d = distance + c.distance;
        // Goes deeper only while the partial length is below the best total. The nodeCount test
        // lets the search begin, as no distance is below the initial 0.
        if (d < best->totalDistance || best->nodeCount == 0)
        {
            std::vector<unsigned> next = route;
            next.push_back(u);
            KB_GetOptimalPath(depth - 1, next, target, best, d);
        }
    }
}

void c_AIMODULE::WriteRouteListing(std::ostream& out) const
{
    out << "DEBUG OUT result for Map Waypoint System." << std::endl;
    out << "-----------------------------------------" << std::endl;
    for (std::size_t i = 0; i < m_KB.highway.size(); ++i)
    {
        s_AIMAPWAYPOINTS const& w = m_KB.highway[i];
        out << "================" << std::endl;
        out << "    Point #" << i << std::endl;
        out << "================" << std::endl;
        out << "World X = " << w.x << std::endl;
        out << "World Y = " << w.y << std::endl;
        out << "Connects Directly To:" << std::endl;
        out << "----------------------" << std::endl;
        for (s_AIWPCONNECTION const& c : w.connections)
            out << "Point " << c.target << " w/ distance = " << c.distance << std::endl;
        out << "Best Routes To Each Waypoint:" << std::endl;
        out << "-----------------------------" << std::endl;
        for (std::size_t j = 0; j < w.paths.size(); ++j)
        {
            s_AIWPPATHS const& p = w.paths[j];
            out << "Point " << j << " ( " << p.nodeCount << " node" << (p.nodeCount == 1 ? "" : "s")
                << ". )" << std::endl;
            for (unsigned e : p.waypoints)
                out << " " << e;
            out << "     Total Distance = " << p.totalDistance << std::endl;
        }
        out << std::endl;
    }
}

// Replaces any earlier listing in the working directory, and does nothing if the file cannot be
// opened.
void c_AIMODULE::MakeRouteFile()
{
    std::ofstream out("TEST_Waypoint_Output.txt", std::ios::out | std::ios::trunc);
    if (!out)
        return;
    WriteRouteListing(out);
}
