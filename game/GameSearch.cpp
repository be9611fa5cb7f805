// The search key game: the host picks the keys a searching player must type
// at a station and judges the answer that comes back.
#include "game/Game.h"

#include "game/PlayerRandom.h"
#include "game/Station.h"
#include "platform/GameClock.h"

void Game::SetupSearchSequence(int id, Station* station, BasicPlayer* player, StationType type)
{
    auto const found = m_players.find(id);
    if (found == m_players.end() || !station || type == NoStation)
        return;
    if (!player)
        player = found->second;
    if (!player)
        return;
    GameMessage message(SearchSequenceSet, id, -1);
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
    p->mBusy = false;
    p->mSequencePosition = -1;
    SearchSequenceData& entry = m_searchSequences[id];
    // A completed search waits for its reward; nothing typed later changes it.
    if (entry.completed)
        return;
    if (keys && entry.type != NoStation && entry.station && *keys == entry.keys &&
        collision::intersects(p->m_Circle, entry.station->m_Circle))
    {
        entry.completed = true;
        return;
    }
    entry.station = nullptr;
    entry.type = NoStation;
}
