/*
 * Runs a computer player's plans as state machines: a call does one small piece of work for the
 * step in m_PlanStep and returns. The usual course is to choose a target, follow the highway's
 * waypoints towards it, then search and walk a local path for the rest. LP_Task_FollowHighway
 * splits the route into legs, has LP_LocalPathFind search each one and LP_Task_FollowLocalPathing
 * walk it. Both tasks return true while busy and false once finished. The target and the step
 * counters are shared between the plans, so a plan resets m_RouteStep before its walk.
 */
#include "ai/Player.h"

#include <algorithm>
#include <cstdlib>

void c_PLAYER::c_PLAN::ResetCount()
{
    m_RouteStep = 0;
    m_LocalPathStep = 0;
}

// Gives up the search and the plan together. m_Stuck stays raised until CarryOutCurrentPlan sees
// it and has the player relocated.
void c_PLAYER::c_PLAN::HandleGettingStuck(c_MEMORY* memory)
{
    m_Stuck = true;
    m_CandidateRoutes.clear();
    m_NewRoutes.clear();
    m_SearchPasses = 0;
    m_Rechecks = 0;
    if (memory)
        memory->InitializePlan();
    ResetCount();
}

// Puts the plan code back to 255 so that a new plan can be picked. Unlike in HandleGettingStuck,
// memory must not be null.
void c_PLAYER::c_PLAN::EndPlan(c_MEMORY* memory)
{
    memory->InitializePlan();
    ResetCount();
}

// The route is looked up on each use from origin and goal, so a change of either one takes effect
// at the next call, and m_RouteStep then counts along the new route.
s_AIWPPATHS const* c_PLAYER::c_PLAN::CurrentRoute(s_AIKNOWLEDGEBASE const* kb) const
{
    return kb ? kb->Route(m_RouteOrigin, m_GoalWaypoint) : nullptr;
}

namespace
{

// The position of waypoint w; (0, 0) for a number past the highway.
s_AIMAPPOINT WaypointPosition(s_AIKNOWLEDGEBASE const* kb, unsigned w)
{
    s_AIMAPPOINT p;
    if (kb && w < kb->highway.size())
    {
        p.x = kb->highway[w].x;
        p.y = kb->highway[w].y;
    }
    return p;
}

// Run-out test of a plan timer.
bool RunsOut(c_PLAYER::Timer& timer)
{
    return timer.elapsed();
}

} // namespace

// m_NeedLegPath divides the work: while it is set, calls search a path to the next waypoint; once
// it is cleared, calls walk that path. The end of the route is noticed one call after its last
// leg, and a missing route counts as finished at once. wide only loosens the arrival at the end of
// a leg.
bool c_PLAYER::c_PLAN::LP_Task_FollowHighway(s_AIKNOWLEDGEBASE* kb, unsigned index,
                                             c_MEMORY* memory, c_SENSORY* sensory, c_REFLEX* reflex,
                                             bool wide)
{
    s_AIWPPATHS const* route = CurrentRoute(kb);
    std::size_t const n = route ? route->waypoints.size() : 0;
    if (m_RouteStep >= n)
    {
        m_NeedLegPath = true;
        return false;
    }
    if (!m_NeedLegPath)
    {
        s_AIMAPPOINT const w = WaypointPosition(kb, m_CurrentWaypoint);
        if (!LP_Task_FollowLocalPathing(kb, index, memory, sensory, reflex, w.x, w.y, wide, true))
        {
            // The leg is walked, so the next call searches a path to the following waypoint or
            // finds the route at its end.
            m_NeedLegPath = true;
            ++m_RouteStep;
        }
        return true;
    }
    // The nearest waypoint may lie behind the player. When a straight sweep to the second one is
    // free the first is skipped, which saves walking back to it. No contact outputs are asked for,
    // since only the answer counts.
    if (m_RouteStep == 0 && n >= 2)
    {
        s_AIMAPPOINT const second = WaypointPosition(kb, route->waypoints[1]);
        double const r = AITalkToGame::GetPlayerCollisionRadius(kb->gamePlayers, index);
        if (r > 0.0 && !AITalkToGame::CheckPathForCollision(
                           kb->game, sensory->m_PositionX, sensory->m_PositionY, second.x, second.y,
                           r, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr))
            m_RouteStep = 1;
    }
    m_CurrentWaypoint = route->waypoints[m_RouteStep];
    s_AIMAPPOINT const w = WaypointPosition(kb, m_CurrentWaypoint);
    // This is one search pass per call. Until a path is found m_NeedLegPath stays set and
    // m_RouteStep stays on the same waypoint.
    if (LP_LocalPathFind(kb, index, memory, sensory->m_PositionX, sensory->m_PositionY, w.x, w.y))
    {
        m_NeedLegPath = false;
        m_LocalPathStep = 0;
    }
    return true;
}

bool c_PLAYER::c_PLAN::LP_Task_FollowLocalPathing(s_AIKNOWLEDGEBASE* kb, unsigned index,
                                                  c_MEMORY* memory, c_SENSORY* sensory,
                                                  c_REFLEX* reflex, double tx, double ty, bool wide,
                                                  bool onHighway)
{
    // Set after a recheck: the path is searched again from where the player stands now, and no
    // step is walked until it is found.
    if (m_NeedLocalPath)
    {
        if (LP_LocalPathFind(kb, index, memory, sensory->m_PositionX, sensory->m_PositionY, tx, ty))
        {
            m_NeedLocalPath = false;
            m_LocalPathStep = 0;
        }
        return true;
    }
    std::size_t const n = m_LocalPath.size();
    std::size_t const k = m_LocalPathStep;
    // The last point of a path is reached within 0.25 when wide is set or the walk is off the
    // highway; other points need 0.1. With four points only k = 3 can get the wider bound.
    double const arrival = (k + 1 == n && (wide || !onHighway)) ? 0.25 : 0.1;
    if (k >= n)
        return false;
    s_AIMAPPOINT const& point = m_LocalPath[k];
    if (sensory->StepReached(point.x, point.y, arrival))
    {
        // The first point of a fresh path is where the player stood: only
        // reaching a later one is progress.
        if (k > 0)
            m_Rechecks = 0;
        ++m_LocalPathStep;
        return true;
    }
    if (RunsOut(memory->m_PathRecheckTimer))
    {
        // A walk that keeps needing new paths without reaching a point gives
        // its plan up where it stands; the next plan starts from the
        // waypoint nearest the player.
        if (++m_Rechecks > MaxRechecksWithoutProgress)
        {
            m_Rechecks = 0;
            m_CandidateRoutes.clear();
            m_NewRoutes.clear();
            m_NeedLocalPath = false;
            m_NeedLegPath = true;
            // EndPlan has reset the plan's step already. Returning true keeps the caller from
            // moving the ended plan on to its next step.
            EndPlan(memory);
            return true;
        }
        if (onHighway)
        {
            // The player may have strayed from its route, so it starts over at the nearest
            // waypoint. The goal stays, CurrentRoute yields the route from the new origin, and the
            // step has to go back to 0 to match it.
            m_CurrentWaypoint = m_RouteOrigin =
                sensory->FindClosestWaypoint(kb, sensory->m_PositionX, sensory->m_PositionY);
            m_LocalPathStep = 0;
            m_RouteStep = 0;
            m_NeedLegPath = true;
        }
        m_NeedLocalPath = true;
        return true;
    }
    reflex->GetMeToThisPosition(kb, index, sensory, point.x, point.y);
    return true;
}

// The plan code is also the kind of the spot. The steps are 0 choose the target, 1 follow the
// highway, 2 search the last stretch, 3 walk it, 4 press, 5 type the key sequence and 6 end. A
// call handles one step, and the longer steps take many calls.
void c_PLAYER::c_PLAN::GetToHotSpot(s_AIKNOWLEDGEBASE* kb, unsigned index, c_MEMORY* memory,
                                    c_SENSORY* sensory, c_REFLEX* reflex)
{
    int const p = memory->m_PlanCode;
    s_AIM_LASTSEENSPOT const* spot = memory->Spot(p);
    if (!spot)
        return;
    switch (memory->m_PlanStep)
    {
    case 0:
        // An unseen spot gives no place to walk to, so the plan turns into a search, code 100,
        // from its first step. m_PlanDesire is kept.
        if (!spot->seen)
        {
            memory->m_PlanCode = 100;
            memory->m_PlanStep = 0;
            return;
        }
        m_TargetX = spot->x;
        m_TargetY = spot->y;
        m_CurrentWaypoint =
            sensory->FindClosestWaypoint(kb, sensory->m_PositionX, sensory->m_PositionY);
        m_GoalWaypoint = sensory->FindClosestWaypoint(kb, m_TargetX, m_TargetY);
        m_RouteStep = 0;
        m_RouteOrigin = m_CurrentWaypoint;
        memory->m_PlanStep = 1;
        return;
    case 1:
        // The spot is tested again on each call of this step, so one that is no longer remembered
        // stops the walk. The later steps work from the copied target and do not look.
        if (!spot->seen)
        {
            memory->m_PlanCode = 100;
            memory->m_PlanStep = 0;
            return;
        }
        if (!LP_Task_FollowHighway(kb, index, memory, sensory, reflex, false))
        {
            m_RouteStep = 0;
            m_LocalPathStep = 0;
            memory->m_PlanStep = 2;
        }
        return;
    case 2:
        if (LP_LocalPathFind(kb, index, memory, sensory->m_PositionX, sensory->m_PositionY,
                             m_TargetX, m_TargetY))
        {
            m_LocalPathStep = 0;
            memory->m_PlanStep = 3;
        }
        return;
    case 3:
        if (!LP_Task_FollowLocalPathing(kb, index, memory, sensory, reflex, m_TargetX, m_TargetY,
                                        false, false))
        {
            m_LocalPathStep = 0;
            memory->m_PlanStep = 4;
        }
        return;
    case 4:
        // A gag station hands its gag at once, but one carrying a trap
        // answers the press with the trap's key sequence: type it as any
        // search, so the player is freed (a station without one has no
        // sequence running and the next step ends at once).
        reflex->GetHotSpotItem();
        memory->m_PlanStep = 5;
        return;
    case 5:
        if (reflex->EnterSearchSequence(kb, index, &memory->m_SearchKeyTimer))
            memory->m_PlanStep = 6;
        return;
    case 6:
        EndPlan(memory);
        return;
    default:
        return;
    }
}

// The step numbers do not follow the order of the walk: after 1 comes 2 when the box is within
// DropBoxReach, otherwise FinalApproachSearch and FinalApproachWalk come in between. Steps 2 to 4
// then press, forget the old lists and read the new one, each in its own call.
void c_PLAYER::c_PLAN::GetToDropBox(s_AIKNOWLEDGEBASE* kb, unsigned index,
                                    c_PERSONALITY* personality, c_MEMORY* memory,
                                    c_SENSORY* sensory, c_REFLEX* reflex)
{
    switch (memory->m_PlanStep)
    {
    case 0:
    {
        s_AIM_LASTSEENSPOT const* spot = memory->Spot(memory->m_PlanCode);
        m_TargetX = spot ? spot->x : 0.0;
        m_TargetY = spot ? spot->y : 0.0;
        // A drop box never seen is still where the game shows it.
        if ((!spot || !spot->seen) && kb && !kb->hotSpots.dropBox.empty())
        {
            m_TargetX = kb->hotSpots.dropBox.front().x;
            m_TargetY = kb->hotSpots.dropBox.front().y;
        }
        m_CurrentWaypoint =
            sensory->FindClosestWaypoint(kb, sensory->m_PositionX, sensory->m_PositionY);
        m_GoalWaypoint = sensory->FindClosestWaypoint(kb, m_TargetX, m_TargetY);
        m_RouteStep = 0;
        m_RouteOrigin = m_CurrentWaypoint;
        memory->m_PlanStep = 1;
        return;
    }
    case 1:
        if (!LP_Task_FollowHighway(kb, index, memory, sensory, reflex, true))
        {
            m_RouteStep = 0;
            // The route ends at the waypoint nearest the drop box, which may
            // lie beyond its reach: then walk the rest on a local path.
            bool const far = AITalkToGame::FindDistance(sensory->m_PositionX, sensory->m_PositionY,
                                                        m_TargetX, m_TargetY) > DropBoxReach;
            memory->m_PlanStep = far ? FinalApproachSearch : 2;
        }
        return;
    case FinalApproachSearch:
        if (LP_LocalPathFind(kb, index, memory, sensory->m_PositionX, sensory->m_PositionY,
                             m_TargetX, m_TargetY))
        {
            m_LocalPathStep = 0;
            memory->m_PlanStep = FinalApproachWalk;
        }
        return;
    case FinalApproachWalk:
        if (!LP_Task_FollowLocalPathing(kb, index, memory, sensory, reflex, m_TargetX, m_TargetY,
                                        true, false))
        {
            m_LocalPathStep = 0;
            memory->m_PlanStep = 2;
        }
        return;
    case 2:
        reflex->DropItemsInDropBox();
        memory->m_PlanStep = 3;
        return;
    case 3:
        // Step 4 appends to the needed items, so the entries from before the delivery have to go
        // first.
        memory->m_CollectedItems.clear();
        memory->m_NeededItems.clear();
        memory->m_PlanStep = 4;
        return;
    case 4:
    {
        std::vector<unsigned short> list;
        if (kb)
            AITalkToGame::ReadPorchlarkList(kb->gamePlayers, index,
                                            personality->m_CurrentAttributes.listReadRating, &list);
        // Only the first neededItemLimit entries are remembered. A list of 5 with a limit of 3
        // yields three items and leaves m_WholeListKnown alone; a list of 3 sets it.
        // EvaluateDesires uses the flag to judge whether a trip back is worthwhile with one item
        // left.
        std::size_t const limit = personality->m_CurrentAttributes.neededItemLimit;
        for (unsigned short kind : list)
            if (memory->m_NeededItems.size() < limit)
                memory->m_NeededItems.push_back({kind, 2000});
        if (list.size() <= limit)
            personality->m_WholeListKnown = true;
        EndPlan(memory);
        return;
    }
    default:
        return;
    }
}

// Walks to one neighbouring waypoint and ends there, which lets a new plan be chosen after each
// stretch. The route starts at m_CurrentWaypoint as an earlier plan left it, not at a freshly
// looked-up one.
void c_PLAYER::c_PLAN::Search(s_AIKNOWLEDGEBASE* kb, unsigned index, c_MEMORY* memory,
                              c_SENSORY* sensory, c_REFLEX* reflex)
{
    switch (memory->m_PlanStep)
    {
    case 0:
    {
        unsigned const c = GetASpotToGoTo(kb);
        s_AIMAPPOINT const w = WaypointPosition(kb, c);
        m_TargetX = w.x;
        m_TargetY = w.y;
        m_RouteStep = 0;
        m_GoalWaypoint = c;
        m_RouteOrigin = m_CurrentWaypoint;
        memory->m_PlanStep = 1;
        return;
    }
    case 1:
        if (!LP_Task_FollowHighway(kb, index, memory, sensory, reflex, false))
        {
            m_RouteStep = 0;
            EndPlan(memory);
        }
        return;
    default:
        return;
    }
}

// Prefers a neighbour that has not been visited: it starts at a random connection and goes round
// once. With three connections and a start at 2 they are tried in the order 2, 0, 1.
unsigned c_PLAYER::c_PLAN::GetASpotToGoTo(s_AIKNOWLEDGEBASE* kb)
{
    if (!kb || m_CurrentWaypoint >= kb->highway.size())
        return m_CurrentWaypoint;
    std::vector<s_AIWPCONNECTION> const& c = kb->highway[m_CurrentWaypoint].connections;
    std::size_t const n = c.size();
    // A waypoint without connections leads nowhere: stay, and the search ends.
    if (n == 0)
        return m_CurrentWaypoint;
    std::size_t a = static_cast<std::size_t>(std::rand()) % n;
    unsigned candidate = c[a].target;
    for (std::size_t tries = 0; tries < n; ++tries)
    {
        candidate = c[a].target;
        if (std::find(m_VisitedWaypoints.begin(), m_VisitedWaypoints.end(), candidate) ==
            m_VisitedWaypoints.end())
        {
            m_VisitedWaypoints.push_back(candidate);
            return candidate;
        }
        a = (a + 1) % n;
    }
    // Every neighbour has been visited, so the history is dropped and the last one tried is taken.
    // It is recorded at once, as the start of the new history.
    m_VisitedWaypoints.clear();
    m_VisitedWaypoints.push_back(candidate);
    return candidate;
}

// The target and its goal waypoint are read anew on each call because the chased player moves.
// Step 0 starts the time limit, 1 resets the counters, 2 chooses between highway and local path, 3
// follows the highway while the player is far, 4 searches a local path and 5 walks it.
void c_PLAYER::c_PLAN::ChasePlayer(s_AIKNOWLEDGEBASE* kb, unsigned index, unsigned chased,
                                   c_MEMORY* memory, c_SENSORY* sensory, c_REFLEX* reflex)
{
    if (!kb || chased >= kb->playerPositions.size())
        return;
    double const g = AITalkToGame::GetPlayerGagRadius(kb->gamePlayers, index);
    // A distance missing from the table stays 0, which is below any positive gag bound.
    double d = 0.0;
    if (index < kb->playerDistances.size() && chased < kb->playerDistances[index].size())
        d = kb->playerDistances[index][chased];
    m_TargetX = kb->playerPositions[chased].x;
    m_TargetY = kb->playerPositions[chased].y;
    m_CurrentWaypoint =
        sensory->FindClosestWaypoint(kb, sensory->m_PositionX, sensory->m_PositionY);
    m_GoalWaypoint = sensory->FindClosestWaypoint(kb, m_TargetX, m_TargetY);
    // Fires the gag and ends the plan when the chased player is nearer than bound or when the time
    // limit is up. With a gag radius of 9 the bound is 9 in steps 2 and 3 but 3 in step 5, so on
    // the local path the player closes in further.
    auto gagCheck = [&](double bound)
    {
        if (d < bound)
        {
            reflex->UseMyGag();
            EndPlan(memory);
        }
        if (RunsOut(memory->m_ChaseTimer))
        {
            reflex->UseMyGag();
            EndPlan(memory);
        }
    };
    // Class 1 is the distance class that earns no bonus in EvaluateDesires.
    bool const far = sensory->EvaluateADistance(d) == 1;
    switch (memory->m_PlanStep)
    {
    case 0:
        memory->m_ChaseTimer.m_last = SDL::SDL_timer_func()();
        ++memory->m_PlanStep;
        return;
    case 1:
        ResetCount();
        ++memory->m_PlanStep;
        return;
    case 2:
        gagCheck(g);
        if (far)
            memory->m_PlanStep += 1;
        else
        {
            ResetCount();
            memory->m_PlanStep += 2;
        }
        return;
    case 3:
        gagCheck(g);
        if (far)
        {
            if (!LP_Task_FollowHighway(kb, index, memory, sensory, reflex, true))
            {
                ResetCount();
                memory->m_PlanStep += 1;
            }
        }
        else
        {
            ResetCount();
            memory->m_PlanStep += 1;
        }
        return;
    case 4:
        if (LP_LocalPathFind(kb, index, memory, sensory->m_PositionX, sensory->m_PositionY,
                             m_TargetX, m_TargetY))
        {
            m_LocalPathStep = 0;
            ++memory->m_PlanStep;
        }
        return;
    case 5:
        gagCheck(g / 3.0);
        // The chased player may have moved on by the end of the path, so the chase goes round
        // again from step 1. Step 0 is left out because it would restart the time limit.
        if (!LP_Task_FollowLocalPathing(kb, index, memory, sensory, reflex, m_TargetX, m_TargetY,
                                        false, false))
            memory->m_PlanStep = 1;
        return;
    default:
        return;
    }
}
