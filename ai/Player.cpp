/*
 * Ties together the layers of one computer player: it scores what the player wants, picks a plan
 * from the scores, carries the plan out and fires the gag when that pays. EvaluateDesires drops
 * the running plan once something else is wanted more, AdjustPlans fills the empty place and
 * CarryOutCurrentPlan moves the plan on. They meet in m_Memory, where plan code 255 is no plan, 0
 * to 7 a spot of that kind, 8 the drop box and 100 a search. The message handlers change the same
 * memory and can end a plan too.
 */
#include "ai/Player.h"

#include "game/model/GagCatalogue.h"
#include "game/model/ItemCatalogue.h"

#include <cstdlib>

// The knowledge base is kept as a pointer and has to outlive the player. A countdown of -1 means
// that none is running. The current attributes and the remembered spots are not filled here;
// ResetCurrentAttributes and ResetLastSpotsSeen do that.
c_PLAYER::c_PLAYER(s_CREATEAIDATA data, unsigned id, s_AIKNOWLEDGEBASE* kb)
    : m_KnowledgeBase(kb), m_ID(id), m_GagCountdown(-1), m_GagActive(false)
{
    m_Personality.SetAllAttributes(data);
    m_Sensory.Initialize();
    m_Sensory.SetThresholds(20.0, 40.0);
    m_Memory.InitializePlan();
    m_Reflex.Initialize();
    m_Plan.m_Stuck = false;
    m_Plan.m_NeedLegPath = true;
    m_Plan.m_NeedLocalPath = false;
}

unsigned c_PLAYER::PlayerIndex() const
{
    // An index past the player list makes every reader answer neutrally.
    return m_KnowledgeBase ? m_KnowledgeBase->PlayerIndexOfSlot(m_ID, 0xffffffffu) : 0xffffffffu;
}

void c_PLAYER::EvaluateDesires(s_AIKNOWLEDGEBASE* kb, double x, double y, double burden,
                               e_GAGTYPES* gagOut)
{
    if (!kb)
        return;
    s_AIPATTRIBUTES const& a = m_Personality.m_CurrentAttributes;
    s_AIPDESIRES& d = m_Personality.m_Desires;
    if (d.levels.size() < 9)
        d.levels.resize(9, 0);

    auto distanceClass = [&](int kind)
    {
        s_AIM_LASTSEENSPOT const* spot = m_Memory.Spot(kind);
        double const sx = spot ? spot->x : 0.0;
        double const sy = spot ? spot->y : 0.0;
        return m_Sensory.EvaluateADistance(AITalkToGame::FindDistance(x, y, sx, sy));
    };
    // Drops the running plan when another kind is wanted strictly more; AdjustPlans picks the new
    // one when it finds code 255. An equal level keeps the plan, so the player does not swing
    // between two targets.
    auto abandonFor = [&](int kind, int level)
    {
        if (kind != m_Memory.m_PlanCode && level > m_Memory.m_PlanDesire)
            m_Memory.InitializePlan();
    };

    // The AI numbers the item kinds 0 up, one for each of the game's.
    for (int k = 0; k < ItemKindCount; ++k)
    {
        bool needed = false;
        for (s_AIM_PLARKLISTITEM const& item : m_Memory.m_NeededItems)
            if (item.kind == k)
            {
                needed = true;
                break;
            }
        if (!needed)
        {
            d.levels[k] = 0;
            continue;
        }
        int const c = distanceClass(k);
        // A needed item scores 6, or 8 in distance class 2 and 9 in class 3.
        int const level = 6 + (c == 2 ? 2 : c == 3 ? 3 : 0);
        d.levels[k] = level;
        abandonFor(k, level);
    }

    // Gag stations.
    e_GAGTYPES const gag = AITalkToGame::CheckPlayerGagInventory(
        kb->gamePlayers, kb->PlayerIndexOfSlot(m_ID, 0xffffffffu));
    if (gagOut)
        *gagOut = gag;
    {
        // Without a gag the station starts at 5, with one at 1. No gag, class 2 and a rating of 3
        // give 5 + 2 + 1 = 8.
        int level = gag == AITalkToGame::AINoGag ? 5 : 1;
        int const c = distanceClass(6);
        level += c == 2 ? 2 : c == 3 ? 3 : 0;
        switch (a.gagStationRating)
        {
        case 1:
            level -= 1;
            break;
        case 3:
            level += 1;
            break;
        case 4:
        case 5:
            level += 2;
            break;
        default:
            break;
        }
        if (level > 10)
            level = 10;
        d.levels[6] = level;
        abandonFor(6, level);
    }

    // Trick-or-treat doors: never abandon a plan.
    {
        // A higher rating lowers the level here, from 6 at rating 1 to 2 at rating 5; rating 4
        // takes the default of 3.
        int level;
        switch (a.doorRating)
        {
        case 1:
            level = 6;
            break;
        case 2:
            level = 5;
            break;
        case 3:
            level = 4;
            break;
        case 5:
            level = 2;
            break;
        default:
            level = 3;
            break;
        }
        int const c = distanceClass(7);
        level += c == 2 ? 2 : c == 3 ? 3 : 0;
        d.doorLevel = level;
    }

    // The drop box.
    {
        std::size_t const needed = m_Memory.m_NeededItems.size();
        // With nothing left to fetch the level starts at the full 10. One item left counts 4 while
        // the list is not wholly known, otherwise 0. Two items needed, class 2, a burden of 0.5
        // and a rating of 3 give 0 + 2 + 3 + 2 = 7.
        int level = needed == 0 ? 10 : needed == 1 ? (m_Personality.m_WholeListKnown ? 0 : 4) : 0;
        int const c = distanceClass(8);
        level += c == 2 ? 2 : c == 3 ? 4 : 0;
        if (burden > 0.0)
            level += burden < 0.25 ? 1 : burden < 0.6 ? 3 : burden < 1.0 ? 6 : 10;
        switch (a.dropOffRating)
        {
        case 2:
            level += 1;
            break;
        case 3:
            level += 2;
            break;
        case 4:
            level += 3;
            break;
        case 5:
            level += 4;
            break;
        default:
            break;
        }
        if (level > 10)
            level = 10;
        d.dropBoxLevel = level;
        abandonFor(8, level);
    }
}

void c_PLAYER::AdjustPlans(s_AIKNOWLEDGEBASE* kb, double x, double y)
{
    if (!kb || m_Memory.m_PlanCode != 255 || m_Memory.m_LastSeenSpots.size() < 9)
        return;
    s_AIPDESIRES const& d = m_Personality.m_Desires;
    int max = 0;
    std::vector<int> candidates;
    // Collects the kinds that share the highest level so far. Levels 6, 8 and 8 for kinds 0 to 2
    // leave kinds 1 and 2 with max at 8.
    auto consider = [&](int kind, int level)
    {
        if (level > max)
            candidates.clear();
        if (level >= max)
        {
            candidates.push_back(kind);
            max = level;
        }
    };
    for (int k = 0; k <= 6; ++k)
    {
        s_AIM_LASTSEENSPOT& spot = m_Memory.m_LastSeenSpots[k];
        // Stored distances go stale as the player moves, so they are measured again before
        // GetClosestAction compares them. Kinds 7 and 8 keep their stored ones.
        spot.distance = AITalkToGame::FindDistance(x, y, spot.x, spot.y);
        consider(k, k < static_cast<int>(d.levels.size()) ? d.levels[k] : 0);
    }
    consider(7, d.doorLevel);
    consider(8, d.dropBoxLevel);

    if (candidates.size() > 1)
    {
        int const i = GetClosestAction(&candidates);
        m_Memory.m_PlanCode = candidates[static_cast<std::size_t>(i)];
        // A tie won by an unseen spot goes straight to a search. A single winner is taken as it
        // is, and step 0 of its plan deals with an unseen spot.
        if (!m_Memory.m_LastSeenSpots[m_Memory.m_PlanCode].seen)
        {
            m_Memory.m_PlanStep = 0;
            m_Memory.m_PlanCode = 100;
        }
        m_Memory.m_PlanDesire = max;
    }
    else if (candidates.size() == 1)
    {
        m_Memory.m_PlanCode = candidates.front();
        m_Memory.m_PlanDesire = max;
    }
}

// The result is a position in the list, not a kind. Kinds 6 and 7 are passed over, and position 0
// is also the answer when no seen spot qualifies, so the list must not be empty. At equal distance
// the later entry wins. For kinds 6, 2 and 8, with 2 seen at 12 and 8 at 9, the answer is 2.
int c_PLAYER::GetClosestAction(std::vector<int>* candidates)
{
    if (!candidates)
        return 0;
    double best = -1.0;
    int result = 0;
    for (std::size_t i = 0; i < candidates->size(); ++i)
    {
        int const k = (*candidates)[i];
        if (!((k >= 0 && k <= 5) || k == 8))
            continue;
        s_AIM_LASTSEENSPOT const* spot = m_Memory.Spot(k);
        if (spot && spot->seen && (best < 0.0 || spot->distance <= best))
        {
            best = spot->distance;
            result = static_cast<int>(i);
        }
    }
    return result;
}

// Returns true only when the player was stuck and its relocation has just been asked for.
bool c_PLAYER::CarryOutCurrentPlan(double, double)
{
    unsigned const p = PlayerIndex();
    int const plan = m_Memory.m_PlanCode;
    // A key sequence the player did not set out to type (a trap it walked
    // into pressing at a station) holds it still until it is typed: type it
    // before the plan goes on.
    if (m_KnowledgeBase && !(plan >= 0 && plan <= 7 && m_Memory.m_PlanStep == 5) &&
        AITalkToGame::SearchSequenceRunning(m_KnowledgeBase->gamePlayers, p))
    {
        m_Reflex.EnterSearchSequence(m_KnowledgeBase, p, &m_Memory.m_SearchKeyTimer);
        return false;
    }
    if (plan == 8)
        m_Plan.GetToDropBox(m_KnowledgeBase, p, &m_Personality, &m_Memory, &m_Sensory, &m_Reflex);
    else if (plan == 100)
        m_Plan.Search(m_KnowledgeBase, p, &m_Memory, &m_Sensory, &m_Reflex);
    else if (plan >= 0 && plan <= 7)
    {
        double const tx = m_Plan.m_TargetX;
        double const ty = m_Plan.m_TargetY;
        if (plan == 6)
            m_GagActive = true;
        m_Plan.GetToHotSpot(m_KnowledgeBase, p, &m_Memory, &m_Sensory, &m_Reflex);
        // Past step 4 the station has been pressed. Its spot is marked unseen and, as it is still
        // the target, the plan ends with it.
        if (plan == 6 && m_Memory.m_PlanStep > 4)
            UpdateItemPositionChanges(6, tx, ty);
    }
    if (m_Plan.m_Stuck)
    {
        m_Plan.m_Stuck = false;
        AITalkToGame::RelocateStuckPlayer(m_KnowledgeBase ? m_KnowledgeBase->game : nullptr, m_ID);
        return true;
    }
    return false;
}

double c_PLAYER::CheckForGagOpportunity()
{
    if (!m_KnowledgeBase)
        return 0.0;
    s_AIKNOWLEDGEBASE const& kb = *m_KnowledgeBase;
    unsigned const p = PlayerIndex();
    int const n = AITalkToGame::GetNumOfGamePlayers(kb.game);
    double const r = AITalkToGame::GetPlayerGagRadius(kb.gamePlayers, p);
    double score = 0.0;
    for (int j = 0; j < n; ++j)
    {
        if (static_cast<unsigned>(j) == p)
            continue;
        double d = 0.0;
        if (p < kb.playerDistances.size() &&
            static_cast<std::size_t>(j) < kb.playerDistances[p].size())
            d = kb.playerDistances[p][static_cast<std::size_t>(j)];
        // r / d would be 2 at half the radius, so the score meets the fixed value without a jump,
        // and a distance of 0 does not reach the division. With r = 6, players at 2 and 12 give 2
        // + 0.5 = 2.5.
        if (d <= r * 0.5)
            score += 2.0;
        else
            score += r / d;
    }
    return score > 10.0 ? 10.0 : score;
}

void c_PLAYER::EvaluateGagUse(e_GAGTYPES gag, s_AIKNOWLEDGEBASE*, double, double)
{
    // From step 4 on the player is pressing or typing at its spot, so the gag waits.
    if (m_Memory.m_PlanStep > 3)
        return;
    GagRow const* const row = AITalkToGame::GagRowOfAINumber(gag);
    if (!row)
        return;
    if (row->aiUse == AIGagUse::AfterCountdown)
    {
        // Draws 0 to 499 and counts down once per call, beginning with this one: a draw of 3 fires
        // on the fourth call, a draw of 0 at once.
        if (m_GagCountdown == -1)
        {
            m_GagCountdown = std::rand() % 500;
            m_Reflex.m_Down = 1;
        }
        --m_GagCountdown;
        if (m_GagCountdown >= 0)
            return;
        m_GagActive = false;
        m_GagCountdown = -1;
        m_Reflex.UseMyGag();
    }
    else
    {
        double const s = CheckForGagOpportunity();
        double threshold;
        // The threshold falls from 5 to 1 as the rating rises. A score of 2.5 fires at rating 4
        // but not at rating 3.
        switch (m_Personality.m_CurrentAttributes.gagUseRating)
        {
        case 2:
            threshold = 4;
            break;
        case 3:
            threshold = 3;
            break;
        case 4:
            threshold = 2;
            break;
        case 5:
            threshold = 1;
            break;
        default:
            threshold = 5;
            break;
        }
        if (s >= threshold)
        {
            m_GagActive = false;
            m_Reflex.UseMyGag();
        }
    }
}

void c_PLAYER::MsgHandle_HotSpotsShuffled(unsigned)
{
    m_Memory.ResetLastSpotsSeen();
}

// Moves a single entry even when the kind is needed twice. A plan for that kind is dropped whether
// or not an entry was moved.
void c_PLAYER::MsgHandle_RetrieveItem(int kind)
{
    std::vector<s_AIM_PLARKLISTITEM>& needed = m_Memory.m_NeededItems;
    for (std::size_t i = 0; i < needed.size(); ++i)
        if (needed[i].kind == kind)
        {
            m_Memory.m_CollectedItems.push_back(needed[i]);
            needed.erase(needed.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    if (m_Memory.m_PlanCode == kind)
        m_Memory.InitializePlan();
}

// The coordinates are compared exactly, so callers pass the values that were copied from the spot.
// A spot replaced by another one in the meantime is left alone.
void c_PLAYER::UpdateItemPositionChanges(int kind, double x, double y)
{
    s_AIM_LASTSEENSPOT* spot = m_Memory.Spot(kind);
    if (!spot || spot->x != x || spot->y != y)
        return;
    // Once seen is false, UpdateLastSpotSeen accepts the next sighting at whatever distance.
    spot->seen = false;
    if (m_Plan.m_TargetX == x && m_Plan.m_TargetY == y)
        m_Memory.InitializePlan();
}
