// The three roles of a match (host, client, solo) as the entries of the
// game's role table: their set-up, the host's input step (every player's
// controls for the frame and the rules they set off) and a client's, the
// sending of state, and the small queries on the players the roles use.
#include "game/Game.h"

#include "ai/GameToAI.h"
#include "game/GameEventHelpers.h"
#include "game/AIPlayer.h"
#include "game/links/AIGameAdapter.h"
#include "game/GagStation.h"
#include "game/LocalPlayer.h"
#include "game/NetPlayer.h"
#include "game/PlayerMovement.h"
#include "game/PlayerRandom.h"
#include "game/Station.h"
#include "graphics/GraphicObject.h"
#include "network/NetworkBase.h"
#include "platform/GameClock.h"
#include "gui/ZBMenu.h"
#include "platform/InputMgr.h"

#include <cstdlib>
#include <cmath>

using gameevents::EventNow;

namespace
{
// A send interval that can neither divide by zero nor be zero.
int SendInterval(int rate)
{
    // Zero and negative rates become 1, which gives the longest interval, 1000 ms.
    if (rate < 1)
        rate = 1;
    // Above 1000 the integer division would give 0, and ServerSendInfo takes a remainder by this
    // interval.
    if (rate > 1000)
        rate = 1000;
    // Milliseconds between sends, rounded down: a rate of 30 gives 33.
    return 1000 / rate;
}
} // namespace

// Each of the three set-ups writes the same set of entries, null ones included, so a change of
// role leaves nothing behind from the former one.
void Game::SetupServerGame()
{
    GameToAI::InitAI_SetGamePointer(AIView());
    m_roleInitializations = &Game::ServerInitializations;
    m_roleCountDone = &Game::ServerCountDone;
    m_aiUpdate = &GameToAI::UpdateAI;
    m_roleMakeCorrections = nullptr;
    m_roleGetAllInput = &Game::ServerGetAllInput;
    m_roleUpdatePlayerData = &Game::ServerUpdatePlayerData;
    m_roleHandleGameMessages = &Game::HandleGameMessagesServer;
    m_roleSendInfo = &Game::ServerSendInfo;
    m_rolePause = &Game::MultiplayerPause;
}

void Game::SetupClientGame()
{
    m_roleInitializations = &Game::ClientInitializations;
    m_roleCountDone = &Game::ClientCountDone;
    m_aiUpdate = nullptr;
    m_roleMakeCorrections = &Game::ClientMakeCorrections;
    m_roleGetAllInput = &Game::ClientGetAllInput;
    // The client moves players with the host's own step; m_roleMakeCorrections, set only for this
    // role, goes with it.
    m_roleUpdatePlayerData = &Game::ServerUpdatePlayerData;
    m_roleHandleGameMessages = &Game::HandleGameMessagesClient;
    m_roleSendInfo = &Game::ClientSendInfo;
    m_rolePause = &Game::MultiplayerPause;
}

// Solo play is the host's role without the sending: the same rules and AI, but a null
// m_roleSendInfo and a pause of its own.
void Game::SetupSoloGame()
{
    GameToAI::InitAI_SetGamePointer(AIView());
    m_roleInitializations = &Game::ServerInitializations;
    m_roleCountDone = &Game::ServerCountDone;
    m_aiUpdate = &GameToAI::UpdateAI;
    m_roleMakeCorrections = nullptr;
    m_roleGetAllInput = &Game::ServerGetAllInput;
    m_roleUpdatePlayerData = &Game::ServerUpdatePlayerData;
    m_roleHandleGameMessages = &Game::HandleGameMessagesServer;
    m_roleSendInfo = nullptr;
    m_rolePause = &Game::SinglePlayerPause;
}

void Game::ServerInitializations()
{
    int const now = EventNow();
    InitalizeCurrentStationsServer();
    SendStationUpdate();

    int const starts = static_cast<int>(m_level.m_StartLocations.size());
    m_startOrder.clear();
    for (int i = 0; i < starts; ++i)
        m_startOrder.push_back(i);
    // A Fisher-Yates shuffle: entry i swaps with a random entry from 0 to i, itself included, so i
    // = 3 picks among 0 to 3. With fewer than two starts the loop does not run.
    for (int i = 1; i < starts; ++i)
        std::swap(m_startOrder[i], m_startOrder[lrand48() % (i + 1)]);
    m_nextStart = 0;

    // Asked before CreatePlayers, when the player options can already tell of computer players,
    // and kept for the AI set-up further down.
    bool const computers = HasAIPlayer();
    if (computers)
        GameToAI::ConstructTheNodeHighway(&m_aiModule, &m_level.m_AINodes);
    CreatePlayers();

    for (auto const& entry : m_players)
    {
        // Only network players are sent their list. A null entry fails the cast too and is
        // skipped.
        if (!dynamic_cast<NetPlayer*>(entry.second))
            continue;
        std::vector<char> list;
        for (Item const& item : entry.second->mPorchlarkList)
            list.push_back(item.element.GetNumberOfElement());
        network::NetworkMessage message;
        network::PreparePlayerPorchlarkList(&message, list);
        message.To = entry.first;
        SendNetworkMessage(message);
    }
    if (computers)
        GameToAI::InitAI_SetupForGameStart(&m_aiModule);

    m_periodicTimer.AddTimerEvent(new Util::TimerEvent(2000, 0, -1, nullptr));

    // Set back a second so that ServerSendInfo finds its interval passed and sends the first state
    // at once; at a rate of 2 or more the interval is at most 500 ms.
    m_lastSendTime = now - 1000;
    if (m_roleSendInfo)
        (this->*m_roleSendInfo)();
    // The send above has moved the time forward; setting it back again lets the next call send
    // without waiting as well.
    m_lastSendTime = now - 1000;
    ShowListPage(true);
    GUI::ZBMenu::GetMenu()->setPage("Countdown", true);
    // An empty list would make the remainder divide by zero, so it gets 0.
    m_goldCountdown = m_listSize > 0 ? PlayerRandom::Next() % m_listSize : 0;
}

void Game::ClientInitializations()
{
    InitalizeCurrentStationsClient();
    int const starts = static_cast<int>(m_level.m_StartLocations.size());
    m_startOrder.clear();
    // Left in order here; only ServerInitializations shuffles the starts.
    for (int i = 0; i < starts; ++i)
        m_startOrder.push_back(i);
    m_nextStart = 0;
    CreatePlayers();
    m_followedPlayerId = 255;
    // Blank lists of the right length; the host sends each network player its real one from
    // ServerInitializations.
    for (auto& entry : m_players)
        if (entry.second)
            entry.second->CreateBlankPorchlarkList(m_listSize);
}

void Game::ServerCountDone()
{
    network::NetworkMessage message;
    network::PrepareStartGame(&message);
    SendNetworkMessage(message);
}

// Reads the devices once for the frame, before any player's controls, and tells whether more than
// 100 ms have passed since the last tick. The excess is not carried over: with frames of 30 ms a
// tick comes every 120 ms.
bool Game::ReadInputAndTick()
{
    Input::cInputMgr::GetInputMgr()->CheckInput();
    int const now = EventNow();
    bool const tick = now - m_lastTickTime > 100;
    if (tick)
        m_lastTickTime = now;
    return tick;
}

void Game::ServerGetAllInput()
{
    bool const tick = ReadInputAndTick();
    for (auto& entry : m_players)
    {
        int const id = entry.first;
        BasicPlayer* const p = entry.second;
        if (!p || HasLeft(id))
            continue;
        ReadPlayerControls(p);

        if (id == m_followedPlayerId && !cTimer::GetTimer()->IsPaused())
            FollowListPage(p);

        // A remainder as small as 0.00005 counts as empty, and EffectTick uses the same limit.
        // While mExhausted is set the event is not raised again.
        if (p->mBoostMeter <= 0.0001 && !p->mExhausted &&
            !(p->mEffectFlags & BasicPlayer::Immunity))
        {
            p->RanOutOfBoost();
            PlayEffectAt("Run Out Of Boost", id);
            m_gameMessages.push_back(GameMessage(BoostRanOut, id, -1));
        }
        if (tick)
            EffectTick(p);

        // True only in the frame the key goes down: ReadControls has moved the last frame's value
        // to mPrevControls, so a held key does not count again.
        bool const press = p->mControls[BasicPlayer::Search] != 0.0f &&
                           p->mPrevControls[BasicPlayer::Search] == 0.0f && !p->IsBlocked();
        // A completed sequence brings the player to the search rules without a new press. The
        // lookup uses find, so players without a sequence get no entry.
        auto const search = m_searchSequences.find(id);
        bool const completed = search != m_searchSequences.end() && search->second.completed;
        if (press || completed)
        {
            // On false the whole step ends: the players after this one are not read in this frame.
            if (!ServerSearchRules(id, p))
                return;
        }
        else
            GagRule(id);
    }
}

// The host's input step without its rules: controls, list page and effects are handled here, but
// running out of boost and searching are not judged.
void Game::ClientGetAllInput()
{
    bool const tick = ReadInputAndTick();
    for (auto& entry : m_players)
    {
        BasicPlayer* const p = entry.second;
        if (!p || HasLeft(entry.first))
            continue;
        ReadPlayerControls(p);
        if (entry.first == m_followedPlayerId)
            FollowListPage(p);
        if (tick)
            EffectTick(p);
        UpdateGagReach(entry.first, p);
    }
}

void Game::ServerUpdatePlayerData()
{
    int const now = EventNow();
    // Seconds since the last move step, so 16 ms gives 0.016.
    double const dt = (now - m_lastMoveTime) / 1000.0;
    for (auto& entry : m_players)
    {
        BasicPlayer* const p = entry.second;
        if (!p || HasLeft(entry.first))
            continue;
        p->HandlePlayerActions();
        MovePlayer(*p, m_level.m_BoundingBoxes, m_level.m_SecondDimension, m_level.m_FirstDimension,
                   dt);
    }
    // Both come from the clock and not from a running sum, so the stations move in step whatever
    // the frame rate. The bob stays within 0.1 and repeats about every 3.1 s; the sway stays
    // within 0.25 and repeats about every 1.9 s.
    double const bob = std::sin(now / 500.0) / 10.0;
    double const sway = std::sin(now / 300.0) * 0.25;
    for (auto const* list : {&m_stations, &m_whoopieStations, &m_doors})
        for (Station* station : *list)
            if (station)
                station->SetHeightPosition(bob, sway);
    if (m_dropBox)
        m_dropBox->SetHeightPosition(bob, sway);
    double const spin = std::cos(now / 1000.0);
    for (GagStation* station : m_gagStations)
        if (station)
        {
            station->SetHeightPosition(bob);
            station->SetOrientation(spin);
        }
    // Takes the time read at the start, so the time spent in this step counts towards the next
    // one.
    m_lastMoveTime = now;
}

void Game::ServerSendInfo()
{
    int const now = EventNow();
    int const interval = SendInterval(m_networkUpdateRate);
    int const elapsed = now - m_lastSendTime;
    if (elapsed <= interval)
        return;
    // Keeps the part of an interval already passed, so the rate holds on average. With an interval
    // of 33 and 50 ms elapsed, 17 ms carry over; intervals missed whole are not made up.
    m_lastSendTime = now - elapsed % interval;
    for (auto& entry : m_players)
    {
        if (!entry.second || m_leftPlayers.count(entry.first))
            continue;
        InputPackage package;
        entry.second->PackInput(&package);
        package.mHasPosition = true;
        network::NetworkMessage message;
        network::PreparePlayerInput(&message, package, entry.first);
        // Unlike -2, a message to -1 is not put back into this machine's own queue by
        // RouteNetworkMessage.
        message.To = -1;
        // A lost package may stay lost, since the next interval sends a newer state.
        message.Reliable = false;
        SendNetworkMessage(message);
    }
}

// Sends on change and not by interval, so m_lastSendTime plays no part here.
void Game::ClientSendInfo()
{
    LocalPlayer* const p = GetLocalPlayer();
    if (!p)
        return;
    InputPackage package;
    if (!p->PackInputIfChanged(&package))
        return;
    network::NetworkMessage message;
    network::PreparePlayerInput(&message, package, m_localPlayerId);
    SendNetworkMessage(message);
}

bool Game::HasAIPlayer()
{
    for (PlayerOption const& option : m_playerOptions)
        if (option.control == 1)
            return true;
    // Finds computer players that are in the match whatever the options say.
    for (auto const& entry : m_players)
        if (dynamic_cast<AIPlayer*>(entry.second))
            return true;
    return false;
}

void Game::EmergencyStopAI()
{
    if (!HasAIPlayer())
        return;
    // The AI module is cleared while its players still exist; they are deleted only afterwards.
    GameToAI::ClearEverything(&m_aiModule);
    for (auto it = m_players.begin(); it != m_players.end();)
    {
        if (dynamic_cast<AIPlayer*>(it->second))
        {
            delete it->second;
            // erase returns the next entry; stepping on from the erased iterator would be invalid.
            it = m_players.erase(it);
        }
        else
            ++it;
    }
    GameHUDPort::Installed().SetupLeaderBoard();
    // The followed player may have been one of those just deleted, so the view goes back to the
    // local player.
    m_followedPlayerId = static_cast<unsigned char>(m_localPlayerId);
    GameHUDPort::Installed().SetPlayer(GetLocalPlayer(), m_localPlayerId, true);
}

void Game::AddGameMessage(GameMessage const& message)
{
    m_gameMessages.push_back(message);
}

void Game::ReadPlayerControls(BasicPlayer* p)
{
    p->mMoveDirection = BasicPlayer::vec2(0.0, 0.0);
    ReadControls(p);
}

// The old controls must be saved before the new ones are read, or ServerGetAllInput could not tell
// a press from a held key. The saved values are those after the mix-up, as are the ones they are
// compared with.
void Game::ReadControls(BasicPlayer* p)
{
    for (int i = 0; i < BasicPlayer::ControlCount; ++i)
        p->mPrevControls[i] = p->mControls[i];
    p->GetInputInternal();
    // The search keys see this frame's controls before the mix-up of a trick.
    for (int i = 0; i < BasicPlayer::ControlCount; ++i)
        p->mSequenceControls[i] = p->mControls[i];
    p->MessControls();
}

// Stamps the sender on its own copy, so callers need to fill in only the receiver and the content.
void Game::SendNetworkMessage(network::NetworkMessage message)
{
    GameNetworkPort& network = GameNetworkPort::Installed();
    message.From = network.Running() ? network.ID() : m_networkSlot;
    RouteNetworkMessage(message);
}

void Game::SendNetworkMessageFor(int slot, network::NetworkMessage message)
{
    message.From = slot;
    RouteNetworkMessage(message);
}

void Game::RouteNetworkMessage(network::NetworkMessage const& message)
{
    // When set, this function takes over every message, even one to this slot, and neither queue
    // is touched.
    if (m_sendMessage)
    {
        m_sendMessage(message);
        return;
    }
    GameNetworkPort& network = GameNetworkPort::Installed();
    bool const wired = network.Running();
    // A message to this very slot never needs the wire.
    if (message.To == (wired ? network.ID() : m_networkSlot))
    {
        m_networkMessages.push_back(message);
        return;
    }
    // The networker hands a message for everyone back to us as well.
    if (wired)
    {
        network.SendMessage(message);
        return;
    }
    // Without a network, a message for everyone is handed back here as the networker would do it,
    // and goes to the outgoing list as well. One to another slot goes to the outgoing list only.
    if (message.To == -2)
        m_networkMessages.push_back(message);
    m_outgoingMessages.push_back(message);
}

void Game::FollowListPage(BasicPlayer* p)
{
    // Without a drop box this is false, so a page still shown is hidden. The HUD is called only on
    // a change.
    bool const touching = m_dropBox && collision::intersects(p->m_Circle, m_dropBox->m_Circle);
    if (touching != m_listPageShown)
        ShowListPage(touching);
}

void Game::ShowListPage(bool show)
{
    m_listPageShown = show;
    GameHUDPort::Installed().ShowPlarkListPage(show);
}

void Game::EffectTick(BasicPlayer* p)
{
    bool const moving =
        p->mControls[BasicPlayer::MoveForward] > 0 || p->mControls[BasicPlayer::MoveBackward] > 0 ||
        p->mControls[BasicPlayer::MoveLeft] > 0 || p->mControls[BasicPlayer::MoveRight] > 0;
    // Without a model the effect stands on the ground: the circle's second coordinate is z, and
    // the height is 0.
    math::vector<double, 3> at(p->m_Circle.center[0], 0.0, p->m_Circle.center[1]);
    if (p->mModel)
        at = p->mModel->m_Position;
    if (m_boostParticles && p->mControls[BasicPlayer::Boost] > 0 && !p->IsBlocked() &&
        p->mBoostMeter > 0.0001 && moving)
    {
        m_boostParticles->m_Direction[0] = 0.8;
        m_boostParticles->m_Position = math::vector<double, 3>(at[0], at[1] + 0.2, at[2]);
        m_boostParticles->CreateExplosion(1000, 50, 0.05, false, 0, 0);
    }
    int const entries = static_cast<int>(p->mPorchlarkList.size());
    // An empty list counts as complete, so its player gets the stars too.
    if (m_starParticles && (entries == 0 || p->CountListItems(true) >= entries))
    {
        m_starParticles->m_Direction[0] = 1.0;
        m_starParticles->m_Position = math::vector<double, 3>(at[0], at[1] + 0.3, at[2]);
        m_starParticles->CreateExplosion(900, 100, 0.05, false, 0, 0);
    }
}

// Made at the first call and owned by m_aiView; later set-ups hand the AI the same adapter.
AIGamePort* Game::AIView()
{
    if (!m_aiView)
        m_aiView.reset(new Links::AIGameAdapter(*this));
    return m_aiView.get();
}
