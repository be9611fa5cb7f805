// The host's event step: the events of the frame applied where the rules
// left something to do and forwarded to the clients, the players' own chat
// lines and search results, quits and input packages. Also the one road by
// which the event steps hand network messages to the networker.
#include "game/Game.h"

#include "game/NetPlayer.h"
#include "game/Station.h"
#include "game/EffectTimerEvent.h"
#include "game/InputPackageCheck.h"
#include "graphics/GraphicObject.h"
#include "network/NetworkBase.h"
#include "platform/GameClock.h"

#include <cassert>
#include <cstdio>

namespace
{
int Now()
{
    return static_cast<int>(cTimer::GetTimer()->GetTime());
}
} // namespace

BasicPlayer* Game::FindPlayer(int id) const
{
    auto const found = m_players.find(id);
    return found == m_players.end() ? nullptr : found->second;
}

void Game::QueueForClients(GameMessage const& message)
{
    GameNetworkMessage out;
    network::PrepareGameMessage(&out, message);
    SendNetworkMessage(out);
}

void Game::RoundWonBurst()
{
    if (!m_menuParticles || !m_dropBox)
        return;
    math::vector<double, 2> const at = m_dropBox->m_Circle.center;
    m_menuParticles->m_Direction = math::vector<double, 3>(10.0, 0.0, 0.0);
    m_menuParticles->m_Position =
        math::vector<double, 3>(at[0], m_level.CalcHeight(at) + 0.2, at[1]);
    m_menuParticles->CreateExplosion(2000, 2000, 0.5, false, 1000, 500);
}

void Game::ServerSearchResult(int id, int result, std::vector<char>* keys)
{
    // Only the answer to a search this host set up, and only once: a client
    // that reports searches it never had (or one search again and again)
    // gains no statistics, and the clients hear of nothing to count.
    auto const search = m_searchSequences.find(id);
    bool const open = search != m_searchSequences.end() && search->second.station &&
                      search->second.type != NoStation && !search->second.completed;
    EndSearchSequence(id, result == 0 ? keys : nullptr);
    if (!open)
    {
        std::fprintf(stderr, "Search result %d of player %d for no open search dropped\n", result,
                     id);
        return;
    }
    InGamePlayerStats& stats = m_playerStats[id];
    if (result == 0)
    {
        stats.searchTime += Now() - stats.searchStart;
        ++stats.searchesDone;
        ++stats.searches;
    }
    else if (result == 1)
        ++stats.searches;
    QueueForClients(GameMessage(SearchResult, id, result));
}

void Game::HandleGameMessagesServer()
{
    // Pass 1: the events of this frame. Pass 2 appends behind them; those
    // copies are for the HUD and are not walked again.
    auto const end = m_gameMessages.end();
    for (auto it = m_gameMessages.begin(); it != end; ++it)
    {
        GameMessage& m = *it;
        switch (m.mType)
        {
        case ChatText:
            continue;
        case RoundWon:
            m_winnerId = m.mPlayer;
            RoundWonBurst();
            break;
        case SearchSequenceSet:
            if (BasicPlayer* const p = FindPlayer(m.mPlayer))
                p->SetSearchSequence(m.mData);
            break;
        case EffectEnded:
            if (m.mValue == EffectEclipse)
                ResetStationColors();
            break;
        case SearchResult:
            if (FindPlayer(m.mPlayer))
            {
                ServerSearchResult(m.mPlayer, m.mValue, &m.mData);
                continue;
            }
            break;
        default:
            break;
        }
        QueueForClients(m);
    }

    // Pass 2: what the players' own code queued.
    for (auto& entry : m_players)
    {
        if (!entry.second)
            continue;
        int const id = entry.first;
        for (GameMessage& m : entry.second->mMessages)
        {
            if (m.mType == ChatText)
            {
                m.mPlayer = id;
                QueueForClients(m);
            }
            else if (m.mType == SearchResult)
            {
                ServerSearchResult(id, m.mValue, &m.mData);
                m.mPlayer = id;
                m_gameMessages.push_back(m);
            }
            else
                assert(!"Unknown Game message!");
        }
        entry.second->mMessages.clear();
    }

    // Pass 3: quits and input packages.
    bool matchEnded = false;
    for (auto it = m_networkMessages.begin(); it != m_networkMessages.end();)
    {
        GameNetworkMessage const& n = *it;
        if (n.Type == network::PlayerQuitType)
        {
            if (n.From == m_localPlayerId)
            {
                EndCurrentGame();
                matchEnded = true;
            }
            else if (BasicPlayer* const p = FindPlayer(n.From))
            {
                if (p->mModel)
                    p->mModel->m_Visible = false;
            }
        }
        else if (n.Type == network::PlayerInputType && !matchEnded)
        {
            InputPackage package;
            int id = -1;
            NetPlayer* const player = network::UnpackPlayerInput(n, &package, &id) && id == n.From
                                          ? dynamic_cast<NetPlayer*>(FindPlayer(id))
                                          : nullptr;
            if (!player)
                std::fprintf(stderr, "Input package from %d for player %d dropped\n", n.From, id);
            else if (CheckInputPackage(package))
            {
                // The host keeps its own positions: a client's position is
                // never taken.
                package.mHasPosition = false;
                player->UseInputPackage(package);
            }
        }
        else
        {
            ++it;
            continue;
        }
        it = m_networkMessages.erase(it);
    }
}
