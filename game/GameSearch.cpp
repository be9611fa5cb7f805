// The search: what a player's search press reaches (the drop box, a planted
// cushion, an item station, a door, a gag station), the key sequence the
// host sets at an item station and judges when the answer comes back, and a
// client's mirror of the host's key sequences and search results.
#include "game/Game.h"

#include "game/GagStation.h"
#include "game/GameEventHelpers.h"
#include "game/PlayerRandom.h"
#include "game/RefusalLines.h"
#include "game/Station.h"
#include "platform/GameClock.h"

#include <cstdio>

using gameevents::DropEvent;
using gameevents::EventNow;
using gameevents::StopSearch;

namespace
{
bool Touches(BasicPlayer const* p, ObjectBase const* o)
{
    // The null test comes first, so a missing drop box or an empty slot counts as not touched. The
    // player is not tested and must exist.
    return o && collision::intersects(p->m_Circle, o->m_Circle);
}
} // namespace

// The first thing touched wins, so the order of the tests is their priority: a player on both a
// cushion and an item station springs the cushion. Only the drop box returns false; a press that
// touches nothing still returns true.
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
        // Collect runs at once for a player who needs no keys, or who has completed the sequence
        // at this same station. A sequence completed at another station does not count: the press
        // sets up a new one, which overwrites the old entry.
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

// The old keys may stay, because they are not compared while there is no station. The completed
// flag must go, since EndSearchSequence leaves a completed entry as it is.
void Game::ResetSearch(int id)
{
    SearchSequenceData& entry = m_searchSequences[id];
    entry.station = nullptr;
    entry.completed = false;
    entry.type = NoStation;
}

// The same keys go into the message for the clients and into the player's entry, where
// EndSearchSequence later compares them with the answer. An early return leaves the entry as it
// was.
void Game::SetupSearchSequence(int id, Station* station, BasicPlayer* player, StationType type)
{
    auto const found = m_players.find(id);
    if (found == m_players.end() || !station || type == NoStation)
        return;
    // A null player means the one listed under the id. That listing can be null too, hence the
    // second test.
    if (!player)
        player = found->second;
    if (!player)
        return;
    GameMessage message(SearchSequenceSet, id, -1);
    // Keys run from 0 to 4, the range ClientSearchSequenceSet accepts; a draw of 13 gives key 3.
    for (int i = 0; i < player->mSequenceLength; ++i)
        message.mData.push_back(static_cast<char>(PlayerRandom::Next() % 5));
    m_gameMessages.push_back(message);
    SearchSequenceData& entry = m_searchSequences[id];
    entry.keys = message.mData;
    entry.station = station;
    entry.type = type;
    entry.completed = false;
    m_playerStats[id].searchStart = static_cast<int>(cTimer::GetTimer()->GetTime());
}

void Game::EndSearchSequence(int id, std::vector<char>* keys)
{
    auto const found = m_players.find(id);
    if (found == m_players.end() || !found->second)
        return;
    BasicPlayer* const p = found->second;
    // The player is released before anything is judged, so a failed or repeated answer cannot
    // leave them stuck in the search.
    p->mBusy = false;
    p->mSequencePosition = -1;
    SearchSequenceData& entry = m_searchSequences[id];
    // A completed search waits for its reward; nothing typed later changes it.
    if (entry.completed)
        return;
    // The answer must match in length and order, and the player must still touch the station. For
    // keys 2, 0, 4 the answer 2, 0 fails.
    if (keys && entry.type != NoStation && entry.station && *keys == entry.keys &&
        collision::intersects(p->m_Circle, entry.station->m_Circle))
    {
        entry.completed = true;
        return;
    }
    // After a failure the station is forgotten, so a further answer finds no open search until a
    // new sequence is set up.
    entry.station = nullptr;
    entry.type = NoStation;
}

void Game::ServerSearchResult(int id, int result, std::vector<char>* keys)
{
    // Only the answer to a search this host set up, and only once: a client
    // that reports searches it never had (or one search again and again)
    // gains no statistics, and the clients hear of nothing to count.
    auto const search = m_searchSequences.find(id);
    // This must be read before EndSearchSequence, which completes the entry or clears its station
    // and so closes the search.
    bool const open = search != m_searchSequences.end() && search->second.station &&
                      search->second.type != NoStation && !search->second.completed;
    // A result other than 0 passes no keys, which makes the judgement fail. The call comes before
    // the test of open, so the player is released even when the result is dropped.
    EndSearchSequence(id, result == 0 ? keys : nullptr);
    if (!open)
    {
        std::fprintf(gameevents::RefusalLines(),
                     "Search result %d of player %d for no open search dropped\n", result, id);
        return;
    }
    InGamePlayerStats& stats = m_playerStats[id];
    if (result == 0)
    {
        stats.searchTime += EventNow() - stats.searchStart;
        ++stats.searchesDone;
        ++stats.searches;
    }
    else if (result == 1)
        ++stats.searches;
    // Result 2 changes no statistic here, but the clients still hear of it.
    QueueForClients(GameMessage(SearchResult, id, result));
}

void Game::ClientSearchSequenceSet(GameMessage& message)
{
    std::vector<char>& keys = message.mData;
    if (keys.empty() || keys.size() > BasicPlayer::MaxSequenceLength)
        return DropEvent(message, "bad key sequence length");
    // One key out of range drops the whole sequence before the player is touched.
    for (char key : keys)
        if (key < 0 || key > 4)
            return DropEvent(message, "no such key");
    if (BasicPlayer* const player = FindPlayer(message.mPlayer))
    {
        player->SetSearchSequence(keys);
        m_playerStats[message.mPlayer].searchStart = EventNow();
    }
}

void Game::ClientSearchResult(GameMessage const& message)
{
    int const result = message.mValue;
    if (result < 0 || result > 2)
        return DropEvent(message, "no such search result");
    BasicPlayer* const player = FindPlayer(message.mPlayer);
    if (!player)
        return;
    StopSearch(player);
    InGamePlayerStats& stats = m_playerStats[message.mPlayer];
    // These counts follow the ones in ServerSearchResult, so both sides must change together. The
    // time uses the start noted when the key sequence arrived here.
    if (result == 0)
    {
        stats.searchTime += EventNow() - stats.searchStart;
        ++stats.searches;
        ++stats.searchesDone;
    }
    else if (result == 1)
    {
        PlayEffectAt("Search Sequence Fail", message.mPlayer);
        ++stats.searches;
    }
}
