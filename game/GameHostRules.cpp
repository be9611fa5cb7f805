// The host's input step: every player's controls for the frame and every
// rule they set off (boost running out, searching at the drop box, the item
// stations, the doors and the gag stations), each reported as a game event
// for the event step and the clients.
#include "game/Game.h"

#include "game/EffectTimerEvent.h"
#include "game/GagStation.h"
#include "game/PlayerRandom.h"
#include "game/Station.h"
#include "platform/GameClock.h"
#include "platform/InputMgr.h"

#include <cmath>

namespace
{
int Now()
{
    return static_cast<int>(cTimer::GetTimer()->GetTime());
}

bool Touches(BasicPlayer const* p, ObjectBase const* o)
{
    return o && collision::intersects(p->m_Circle, o->m_Circle);
}
} // namespace

// Handles the players one after another: controls, an empty boost meter, the timed effects, then
// either the search rules or the gag rule, so a search takes the place of a throw in that frame.
void Game::ServerGetAllInput()
{
    Input::cInputMgr::GetInputMgr()->CheckInput();
    int const now = Now();
    // One tick serves all players of the frame, and lost time is not made up. With the last tick
    // at 1000, a frame at 1100 is too early, 1101 ticks, and a late one at 1350 ticks once, not
    // three times.
    bool const tick = now - m_lastTickTime > 100;
    if (tick)
        m_lastTickTime = now;
    for (auto& entry : m_players)
    {
        int const id = entry.first;
        BasicPlayer* const p = entry.second;
        if (!p)
            continue;
        ReadPlayerControls(p);

        if (id == m_followedPlayerId && !cTimer::GetTimer()->IsPaused())
            FollowListPage(p);

        if (p->mBoostMeter <= 0.0001 && !p->mExhausted &&
            !(p->mEffectFlags & BasicPlayer::Immunity))
        {
            p->RanOutOfBoost();
            PlayEffectAt("Run Out Of Boost", id);
            m_gameMessages.push_back(GameMessage(BoostRanOut, id, -1));
        }
        if (tick)
            EffectTick(p);

        // Only the frame in which the key goes down counts, so holding it does not search again. A
        // completed key sequence needs no press: it leads back into the rules so that its station
        // can pay out.
        bool const press = p->mControls[BasicPlayer::Search] != 0.0f &&
                           p->mPrevControls[BasicPlayer::Search] == 0.0f && !p->IsBlocked();
        auto const search = m_searchSequences.find(id);
        bool const completed = search != m_searchSequences.end() && search->second.completed;
        if (press || completed)
        {
            // False comes back after a drop-off and ends the step: players later in m_players are
            // not handled until the next call.
            if (!ServerSearchRules(id, p))
                return;
        }
        else
            GagRule(id);
    }
}

// Tries the things a player can stand on in a fixed order and applies the first one touched. A
// cushion that overlaps an item station therefore goes before it. Touching nothing just ends the
// attempt.
bool Game::ServerSearchRules(int id, BasicPlayer* p)
{
    if (!m_roundWon && Touches(p, m_dropBox))
    {
        DropOff(id, p);
        return false;
    }
    for (std::size_t t = 0; t < m_whoopieStations.size(); ++t)
        if (Touches(p, m_whoopieStations[t]))
        {
            TrapRule(id, m_whoopieStations[t]);
            return true;
        }
    for (std::size_t k = 0; k < m_stations.size(); ++k)
    {
        Station* const station = m_stations[k];
        if (!Touches(p, station))
            continue;
        SearchSequenceData& entry = m_searchSequences[id];
        // An item takes two passes: first a key sequence is set up, then Collect runs once the
        // entry for this same station is completed. A sequence completed at another station does
        // not count here, and NoKeySequence goes straight to Collect.
        if (!(p->mEffectFlags & BasicPlayer::NoKeySequence) &&
            !(entry.station == station && entry.completed))
            SetupSearchSequence(id, station, p, NormalStation);
        else
            Collect(id, p, k);
        return true;
    }
    for (std::size_t k = 0; k < m_doors.size(); ++k)
        if (Touches(p, m_doors[k]))
        {
            Knock(id, p, k);
            return true;
        }
    for (std::size_t j = 0; j < m_gagStations.size(); ++j)
        if (Touches(p, m_gagStations[j]))
        {
            PickUpGag(id, p, j);
            return true;
        }
    p->mSearchAttemptOver = true;
    return true;
}

// Clears the fields that tie a player to a station and leaves the rest of the entry alone. A
// player without an entry gets an empty one.
void Game::ResetSearch(int id)
{
    SearchSequenceData& entry = m_searchSequences[id];
    entry.station = nullptr;
    entry.completed = false;
    entry.type = NoStation;
}

void Game::DropOff(int id, BasicPlayer* p)
{
    PlayEffectAt("Drop Off", id);
    InGamePlayerStats& stats = m_playerStats[id];
    int const before = p->CountListItems(false);
    p->RemoveJunkFromInventroy();
    // Counted after the junk is gone and before DropOffItems, so it includes items that do not
    // help the list. Carrying 3 items of which 2 are needed gives count 3 and delivered 2: the
    // statistics grow by 3, and the event holds 2 as its value and 3 as its first data byte.
    int const count = static_cast<int>(p->mInventory.size());
    bool const gold = p->DropOffItems();
    if (gold)
        ++stats.goldDelivered;
    int const delivered = p->CountListItems(false) - before;
    stats.itemsDelivered += count;
    if (delivered <= 0)
        p->mSearchAttemptOver = true;
    else
        p->SetAnimationState(AnimHandleItems, AnimStand);
    // An empty list counts as complete, so any drop-off then wins. Setting m_roundWon makes
    // ServerSearchRules pass over the box from then on.
    if (p->mPorchlarkList.empty() ||
        p->CountListItems(false) >= static_cast<int>(p->mPorchlarkList.size()))
    {
        if (id == m_followedPlayerId)
            PlayEffectAt("Win Round", id);
        m_gameMessages.push_back(GameMessage(RoundWon, id, 0));
        m_winnerId = id;
        m_roundWon = true;
        m_stateTime = Now();
    }
    GameMessage message(ItemsDelivered, id, delivered);
    message.mData.push_back(static_cast<char>(count));
    message.mData.push_back(gold ? 1 : 0);
    m_gameMessages.push_back(message);
}

void Game::Collect(int id, BasicPlayer* p, std::size_t k)
{
    if (p->mEffectFlags & BasicPlayer::NoKeySequence)
        p->mSearchAttemptOver = true;
    Station* const station = m_stations[k];
    GameListElement element = p->GetNeededItem(station->m_Color);
    double const cx = station->m_Circle.center[0];
    double const cy = station->m_Circle.center[1];
    int const before = p->CountListItems(true);
    // The call that brings the countdown to 0 marks its item as gold by adding 8 to the variant,
    // so 2 becomes 10. A countdown already at 0 stays off.
    if (m_goldCountdown > 0 && --m_goldCountdown == 0)
        element.variant |= 8;
    Item item;
    item.element = element;
    item.gold = (element.variant & 8) != 0;
    InGamePlayerStats& stats = m_playerStats[id];
    if (p->AddToInventory(item))
    {
        int const spot = ChangeStation(static_cast<int>(k), -1);
        GameMessage moved(StationMoved, -1, static_cast<int>(k));
        moved.mData.push_back(static_cast<char>(spot));
        // The station has been changed, so others with a search on it lose that search. Their ids
        // follow the new spot in the event.
        for (auto& other : m_players)
        {
            if (other.first == id || !other.second)
                continue;
            auto const search = m_searchSequences.find(other.first);
            if (search == m_searchSequences.end() || search->second.station != station)
                continue;
            other.second->mSequencePosition = -1;
            other.second->mBusy = false;
            ResetSearch(other.first);
            moved.mData.push_back(static_cast<char>(other.first));
        }
        m_gameMessages.push_back(moved);
        ++stats.itemsFound;
        if (item.gold)
        {
            PlayEffectAt("Collect Gold Item", id);
            ++stats.goldFound;
        }
        else
            PlayEffectAt("Collect Item", id);
    }
    m_gameMessages.push_back(GameMessage(ItemCollected, id, element.GetNumberOfElement(),
                                         static_cast<char>(element.kind), cx, cy));
    ResetSearch(id);

    int const after = p->CountListItems(true);
    // The count must have risen with this find: with a list of 10, going from 9 to 10 announces
    // the last item, while staying at 10 does not.
    if (after >= static_cast<int>(p->mPorchlarkList.size()) && before < after)
    {
        GameMessage last(LastItemCollected, id, -1);
        PlayEffectAt(id == m_followedPlayerId ? "Collect Last Item" : "Other Collect Last Item",
                     id);
        for (auto& other : m_players)
        {
            BasicPlayer* const j = other.second;
            if (other.first == id || !j ||
                j->CountListItems(true) >= static_cast<int>(j->mPorchlarkList.size()))
                continue;
            j->mBoostMeter = 100.0;
            if (j->mCurGag == NoGag)
            {
                j->SetCurGag(SnakeCan);
                last.mData.push_back(static_cast<char>(other.first));
            }
        }
        m_gameMessages.push_back(last);
    }
}

void Game::Knock(int id, BasicPlayer* p, std::size_t k)
{
    Station* const door = m_doors[k];
    p->SetAnimationState(AnimKnockDoor, AnimStand);
    PlayEffectAt("Knock On TOT", id);
    // Measured before the player is set onto the door, so that the camera can be moved by the same
    // step.
    math::vector<double, 3> offset(door->m_Circle.center[0] - p->m_Circle.center[0], 0.0,
                                   door->m_Circle.center[1] - p->m_Circle.center[1]);
    p->m_Circle.center = door->m_Circle.center;
    p->mCamera.KeepDistanceMove(offset);
    double const a = door->m_DoorFacing[0];
    p->mFacing = BasicPlayer::vec2(std::cos(a), std::sin(a));
    p->mDramaticTargetAngle = door->m_DoorFacing[1];

    int const n = TrickOrTreatFromDraw(PlayerRandom::Next());
    // Read before ChangeTOTStation, since the trick or treat belongs to the spot where the player
    // knocked. The signed cast makes a byte of 255 read as -1.
    int const spotByte = static_cast<signed char>(m_doorSpots[k]);
    bool const treat = n >= TreatBottleOPop;
    if (!treat)
        ActivateTrick(static_cast<TrickAndTreats>(n), id, spotByte);
    double const oldX = door->m_Circle.center[0];
    double const oldY = door->m_Circle.center[1];
    int const spot = ChangeTOTStation(static_cast<int>(k), -1);
    GameMessage moved(DoorMoved, -1, static_cast<int>(k), 0, oldX, oldY);
    moved.mData.push_back(static_cast<char>(spot));
    m_gameMessages.push_back(moved);
    if (treat)
        GiveTreat(id, n, spotByte);
    else
    {
        PlayEffectAt("Trick", id);
        ++m_playerStats[id].tricks;
    }
}

// Gag and place are read before ChangeGagStation runs. The second event has player -1 because it
// concerns the station, with the new spot as its data byte.
void Game::PickUpGag(int id, BasicPlayer* p, std::size_t j)
{
    GagStation* const station = m_gagStations[j];
    station->StationUsed();
    p->SetCurGag(station->m_Gag);
    GameMessage picked(GagPickedUp, id, station->m_Gag, 0, station->m_Circle.center[0],
                       station->m_Circle.center[1]);
    m_gameMessages.push_back(picked);
    PlayEffectAt("Pick Up Gag", id);
    int const spot = ChangeGagStation(static_cast<int>(j), -1);
    GameMessage moved(GagStationUsed, -1, static_cast<int>(j));
    moved.mData.push_back(static_cast<char>(spot));
    m_gameMessages.push_back(moved);
    ResetSearch(id);
    p->mSearchAttemptOver = true;
}
