// Temporary stand-ins for the event steps, tricks and gag rules, so that
// this branch builds and its solo match runs: the host step only applies
// the key sequences it hands out and the players' own search results, the
// client step applies nothing. Replaced by the real event handling.
#include "game/Game.h"

void Game::HandleGameMessagesServer()
{
    for (GameMessage const& message : m_gameMessages)
    {
        if (message.mType != SearchSequenceSet)
            continue;
        auto const found = m_players.find(message.mPlayer);
        if (found == m_players.end() || !found->second)
            continue;
        std::vector<char> keys = message.mData;
        found->second->SetSearchSequence(keys);
    }
    for (auto& entry : m_players)
    {
        if (!entry.second)
            continue;
        std::list<GameMessage> queue;
        queue.swap(entry.second->mMessages);
        for (GameMessage& message : queue)
            if (message.mType == SearchResult)
                EndSearchSequence(entry.first, message.mValue == 0 ? &message.mData : nullptr);
    }
}

void Game::HandleGameMessagesClient() {}

void Game::ActivateTrick(int, int, int) {}

void Game::UpdateEffectTimers(GameMessage&) {}

void Game::ServerGagRule(int, BasicPlayer*) {}

void Game::ServerTrapRule(int, BasicPlayer*, std::size_t) {}
