// The event steps of both roles. The host's applies the few kinds of the
// frame's events left to it and forwards them to the clients, takes the
// players' own chat lines and search results, and the quits and input
// packages from the network. A client's mirrors every event of the host
// through the feature that owns its kind (items, searches, tricks and
// treats, gags, stations), sends its own chat lines and search results to
// the host, and takes the host's quits, station updates, item lists and
// input packages.
//
// Every value taken from an event is checked before use: a player id names
// a player or is skipped, a byte read by position must be there, an index
// must lie in its list. An event that fails is dropped whole with one line
// on stderr, under the one cap over such lines (gameevents::RefusalLines).
#include "game/Game.h"

#include "game/EffectTimerEvent.h"
#include "game/GameEventHelpers.h"
#include "game/InputPackageCheck.h"
#include "game/LocalPlayer.h"
#include "game/NetPlayer.h"
#include "game/Station.h"
#include "graphics/GraphicObject.h"
#include "network/NetworkBase.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <iterator>

using gameevents::EventNow;

BasicPlayer* Game::FindPlayer(int id) const
{
    auto const found = m_players.find(id);
    return found == m_players.end() ? nullptr : found->second;
}

bool Game::OutOfReach(int id, BasicPlayer const* player) const
{
    return gameevents::Spared(player) || HasLeft(id);
}

void Game::QueueForClients(GameMessage const& message)
{
    network::NetworkMessage out;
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
        {
            // A search the rules ended in the frame that set it up (another
            // player took the station's item first) never starts: its keys
            // would be typed for a search the host no longer holds.
            auto const search = m_searchSequences.find(m.mPlayer);
            if (search == m_searchSequences.end() || !search->second.station ||
                search->second.completed || search->second.keys != m.mData)
                continue;
            if (BasicPlayer* const p = FindPlayer(m.mPlayer))
                p->SetSearchSequence(m.mData);
            break;
        }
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
    ServerNetworkMessages();
}

void Game::ServerNetworkMessages()
{
    // A client's press and its release can arrive in one frame of the host
    // (the client's frames are quicker, or the network bunched its
    // datagrams). Taken one after the other, the release would undo the
    // press before the rules saw it: the press holds for this frame, and
    // that player's input from the release on waits for the next, taken
    // then before what arrives anew.
    m_networkMessages.splice(m_networkMessages.begin(), m_inputForNextFrame);
    FrameInput frame;
    bool matchEnded = false;
    for (auto it = m_networkMessages.begin(); it != m_networkMessages.end();)
    {
        network::NetworkMessage& n = *it;
        if (n.Type == network::PlayerQuitType)
        {
            bool const ends = !matchEnded && TakePlayerQuit(n, true);
            // Once the match is over, a departure from the game stays for
            // the lobby, which reads the list later in this frame.
            if ((matchEnded || ends) && ForTheLobby(n))
            {
                matchEnded = true;
                ++it;
                continue;
            }
            matchEnded = matchEnded || ends;
        }
        else if (n.Type != network::PlayerInputType)
        {
            ++it;
            continue;
        }
        else if (!matchEnded && !TakeClientInput(n, frame))
        {
            auto const next = std::next(it);
            m_inputForNextFrame.splice(m_inputForNextFrame.end(), m_networkMessages, it);
            it = next;
            continue;
        }
        it = m_networkMessages.erase(it);
    }
}

bool Game::TakeClientInput(network::NetworkMessage const& n, FrameInput& frame)
{
    if (frame.waiting.count(n.From))
        return false;
    InputPackage package;
    int id = -1;
    if (!ReadPlayerInput(n, &package, &id))
        return true;
    // The network layer stamps the sender: a client steers its own player
    // and nobody else's.
    NetPlayer* const player = id == n.From ? dynamic_cast<NetPlayer*>(FindPlayer(id)) : nullptr;
    if (!player)
        std::fprintf(gameevents::RefusalLines(), "Input package from %d for player %d dropped\n",
                     n.From, id);
    else if (!HasLeft(id))
    {
        unsigned& pressed = frame.pressed[id];
        if (pressed & ~static_cast<unsigned>(package.mActionBits))
        {
            frame.waiting.insert(id);
            return false;
        }
        pressed |= package.mActionBits & ~player->mLastInput.mActionBits;
        // The host keeps its own positions: a client's position is
        // never taken.
        package.mHasPosition = false;
        player->UseInputPackage(package);
    }
    return true;
}

bool Game::ReadPlayerInput(network::NetworkMessage const& message, InputPackage* package, int* id)
{
    *package = InputPackage();
    *id = -1;
    if (!network::UnpackPlayerInput(message, package, id))
    {
        std::fprintf(gameevents::RefusalLines(),
                     "Input package from %d dropped: malformed payload\n", message.From);
        return false;
    }
    if (!CheckInputPackage(*package))
        return false;
    if (package->mHasPosition && (!std::isfinite(package->mPosX) || !std::isfinite(package->mPosY)))
    {
        std::fprintf(gameevents::RefusalLines(),
                     "Input package from %d dropped: its position is not a number\n", message.From);
        return false;
    }
    return true;
}

bool Game::ReadItemList(network::NetworkMessage const& message, std::vector<char>* list)
{
    list->clear();
    if (network::UnpackPlayerPorchlarkList(message, list) &&
        list->size() >= BasicPlayer::MinListSize && list->size() <= BasicPlayer::MaxListSize)
        return true;
    std::fprintf(gameevents::RefusalLines(),
                 "Item list from %d dropped: %zu entries or a malformed payload\n", message.From,
                 list->size());
    return false;
}

void Game::ClientGameMessage(GameMessage& message)
{
    switch (message.mType)
    {
    case LastItemCollected:
        return ClientLastItemCollected(message);
    case RoundWon:
        return ClientRoundWon(message);
    case TrickPlayed:
        return ClientTrickPlayed(message);
    case TreatGiven:
        return ClientTreatGiven(message);
    case GagHit:
        return ClientGagEvent(message);
    case SearchSequenceSet:
        return ClientSearchSequenceSet(message);
    case StationMoved:
    case DoorMoved:
    case GagStationUsed:
        return ClientStationMoved(message);
    case ItemCollected:
        return ClientItemCollected(message);
    case BoostRanOut:
        return ClientBoostRanOut(message);
    case EffectEnded:
        return ClientEffectEnded(message);
    case ItemsDelivered:
        return ClientItemsDelivered(message);
    case GagPickedUp:
        return ClientGagPickedUp(message);
    case SearchResult:
        return ClientSearchResult(message);
    case InventoriesExchanged:
        return ClientInventoriesExchanged(message);
    default:
        break;
    }
}

void Game::ClientRoundWon(GameMessage const& message)
{
    int const winner = message.mPlayer;
    if (!FindPlayer(winner))
    {
        std::fprintf(gameevents::RefusalLines(),
                     "Round won by %d dropped: no player of the match\n", winner);
        return;
    }
    m_winnerId = winner;
    if (winner == m_followedPlayerId)
        PlayEffectAt("Win Round", winner);
    m_roundWon = true;
    m_stateTime = EventNow();
    RoundWonBurst();
}

void Game::ClientBoostRanOut(GameMessage const& message)
{
    if (BasicPlayer* const player = FindPlayer(message.mPlayer))
    {
        PlayEffectAt("Run Out Of Boost", message.mPlayer);
        player->RanOutOfBoost();
    }
}

bool Game::LetPlayerGo(int id)
{
    BasicPlayer* const player = FindPlayer(id);
    if (!player || !m_leftPlayers.insert(id).second)
        return false;
    if (player->mModel)
        player->mModel->m_Visible = false;
    player->mSpot.SetVisible(false);
    // It stands where it left, nothing of it held down: the steps of the
    // match pass it by from now on.
    for (int i = 0; i < BasicPlayer::ControlCount; ++i)
        player->mControls[i] = player->mPrevControls[i] = 0.0f;
    player->mMoveDirection = BasicPlayer::vec2(0.0, 0.0);
    if (NetPlayer* const net = dynamic_cast<NetPlayer*>(player))
    {
        InputPackage still;
        player->PackInput(&still);
        still.mActionBits = 0;
        net->UseInputPackage(still);
    }
    // A search it had begun holds no station.
    gameevents::StopSearch(player);
    m_searchSequences.erase(id);
    return true;
}

bool Game::MatchRunning() const
{
    return m_state == CountdownState || m_state == InGameState || m_state == MatchStartState ||
           m_state == DemoMatchState;
}

bool Game::ForTheLobby(network::NetworkMessage const& message) const
{
    switch (message.Type)
    {
    case network::NewPlayerType:
    case network::PlayerReadyType:
    case network::CharacterChangeType:
    case network::StartCountdownType:
    case network::OptionUpdateType:
        return true;
    case network::PlayerQuitType:
    {
        // Addressed to everyone with the sender included, a quit comes from
        // a pause page: it leaves a match, not the game. This machine's own
        // quit is the match's alone.
        int slot = -1;
        network::UnpackPlayerQuit(message, &slot);
        return message.To != -2 && message.From != m_localPlayerId && slot != m_localPlayerId;
    }
    default:
        return false;
    }
}

bool Game::TakePlayerQuit(network::NetworkMessage const& n, bool host)
{
    // A watched match has no player of this machine's own: the host's own
    // quit (its pause page) then comes from its network id.
    bool const own = n.From == m_localPlayerId ||
                     (m_localPlayerId < 0 && n.From == GameNetworkPort::Installed().ID());
    int slot = -1;
    bool const named = network::UnpackPlayerQuit(n, &slot);
    if (!own && n.From == 0 && named && slot != 0 && slot != m_localPlayerId)
    {
        // The host's word in its own name that another player has left
        // (its lobby's, or an older host's).
        LetPlayerGo(slot);
        return false;
    }
    if (own || n.From == 0)
    {
        if (m_state == MatchStartState)
            EndMatch();
        else
            EndCurrentGame();
        // The host's quit addressed to everyone comes from its pause page:
        // the host is back in its lobby, and so are its clients, still
        // joined. Any other from the host (its link closed, it left its
        // lobby) stays for the lobby, which tells the player it has gone.
        return true;
    }
    if (LetPlayerGo(n.From) && host && n.To == 0)
    {
        // Told to the host alone (the player's link closed): the clients
        // learn it from the host, in the player's name, as they learn the
        // player's own quit.
        network::NetworkMessage quit;
        network::PreparePlayerQuit(&quit, n.From);
        quit.To = -1;
        SendNetworkMessageFor(n.From, quit);
    }
    return false;
}

void Game::CorrectPosition(BasicPlayer& player, InputPackage const& package)
{
    math::vector<double, 2> at;
    if (!ClampReceivedPosition(package, m_level.m_SecondDimension, m_level.m_FirstDimension, &at))
        return;
    math::vector<double, 3> offset(at[0] - player.m_Circle.center[0], 0.0,
                                   at[1] - player.m_Circle.center[1]);
    player.m_Circle.center = at;
    player.mCamera.KeepDistanceMove(offset);
    player.UpdatePosition(m_level.CalcHeight(at));
}

void Game::ClientNetworkMessages()
{
    bool matchEnded = false;
    for (auto it = m_networkMessages.begin(); it != m_networkMessages.end();)
    {
        network::NetworkMessage& n = *it;
        int const type = n.Type;
        if (type == network::PlayerQuitType)
        {
            bool const ends = !matchEnded && TakePlayerQuit(n, false);
            if ((matchEnded || ends) && ForTheLobby(n))
            {
                matchEnded = true;
                ++it;
                continue;
            }
            matchEnded = matchEnded || ends;
        }
        else if (type != network::StationPeriodicUpdateType &&
                 type != network::PlayerPorchlarkListType && type != network::PlayerInputType)
        {
            ++it;
            continue;
        }
        else if (n.From != 0)
            std::fprintf(gameevents::RefusalLines(),
                         "Match message of type %d from %d dropped: not the host\n", type, n.From);
        else if (matchEnded)
            ;
        else if (type == network::StationPeriodicUpdateType)
            ReceiveStationUpdate(n);
        else if (type == network::PlayerPorchlarkListType)
        {
            std::vector<char> list;
            LocalPlayer* const local = GetLocalPlayer();
            if (ReadItemList(n, &list) && local)
            {
                local->SetPorchlarkList(list);
                ShowListPage(false);
                ShowListPage(true);
            }
        }
        else
            ApplyPlayerInput(n);
        it = m_networkMessages.erase(it);
    }
}

void Game::HandleGameMessagesClient()
{
    auto const end = m_gameMessages.end();
    for (auto it = m_gameMessages.begin(); it != end; ++it)
        ClientGameMessage(*it);

    for (auto& entry : m_players)
    {
        if (!entry.second)
            continue;
        for (GameMessage& m : entry.second->mMessages)
        {
            if (m.mType == Reserved17)
                continue;
            if (m.mType != ChatText && m.mType != SearchResult)
            {
                assert(!"Unknown Game message!");
                continue;
            }
            m.mPlayer = entry.first;
            if (m.mType == SearchResult)
                m_gameMessages.push_back(m);
            network::NetworkMessage out;
            network::PrepareGameMessage(&out, m);
            // A search result goes to the host alone; the host tells every
            // other client once.
            if (m.mType == SearchResult)
                out.To = 0;
            SendNetworkMessage(out);
        }
        entry.second->mMessages.clear();
    }

    ClientNetworkMessages();
}
