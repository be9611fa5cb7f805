// The countdown before a match, the wait for its start message, and the
// end of a match that brings the game back to its main menu.
#include "game/Game.h"

#include "ai/GameToAI.h"

#include "game/GameEventHelpers.h"
#include "game/LocalPlayer.h"
#include "game/Station.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"
#include "gui/ZBVBox.h"
#include "platform/GameClock.h"
#include "platform/GameWindow.h"
#include "platform/InputMgr.h"
#include "profiles/Profile.h"
#include "profiles/ProfileGamePort.h"
#include "profiles/ProfileManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using gameevents::EventNow;

namespace
{
char const* const CountdownLabel = "countdown - number text";
} // namespace

void Game::Countdown()
{
    int t = EventNow();
    GUI::ZBMenu* menu = GUI::ZBMenu::GetMenu();
    if (m_countdownSetup)
    {
        GameHUDPort::Installed().Delete();
        GameFrontEndPort::Installed().FreeLobbyPage();
        GUI::ZBMenu::DestroyMenu();
        GUI::ZBImage::DeleteAllTextures();
        menu = GUI::ZBMenu::GetMenu();
        menu->MakeMenu("resources/gui/ingame.xml");
        int const number = 5;
        if (!m_level.m_WorldObject)
        {
            LoadLevel();
            Render::Graphics::Instance()->RenderAll();
        }
        m_countdownSetup = false;
        ForgetLastMatch();
        if (m_roleInitializations)
            (this->*m_roleInitializations)();

        m_dropBox = new Station();
        m_dropBox->SetColor(Black);
        if (!m_level.m_LevelObjects.empty())
        {
            m_dropBox->m_Circle.center = math::vector<double, 2>(0.0, 0.0);
            m_dropBox->m_BaseHeight = m_level.CalcHeight(math::vector<double, 2>(0.0, 0.0)) + 0.2;
            m_dropBox->m_Circle.radius = 3.0;
            m_dropBox->m_Hotspot.SetSize(3.0);
        }
        m_dropBox->SetHeightPosition(0.0, 0.0);

        Input::cInputMgr::GetInputMgr()->LockMouse(true);
        Input::cInputMgr::GetInputMgr()->ShowMouse(false);

        char text[16];
        std::snprintf(text, sizeof text, "%d", number);
        if (GUI::ZBLabel* const label = menu->widget<GUI::ZBLabel>(CountdownLabel))
            label->setText(text);
        else if (GUI::ZBVBox* const box = menu->widget<GUI::ZBVBox>("countdown - countdown vbox"))
        {
            GUI::ZBText* const big = new GUI::ZBText(text);
            big->setSize(2000, 2000);
            big->setColor(GUI::ZBColor{255, 0, 0});
            box->add(new GUI::ZBLabel(nullptr, CountdownLabel, big, nullptr));
        }
        else
            std::fprintf(
                stderr,
                "The countdown page has neither \"%s\" nor its box; the count is not shown\n",
                CountdownLabel);

        GameHUDPort::Installed().SetMiniMap("resources/gui/minimap.png", m_level.m_FirstDimension,
                                            m_level.m_SecondDimension);
        GameHUDPort::Installed().SetupLeaderBoard();
        m_stateTime = EventNow();
        if (m_skipCountdown)
            m_stateTime -= CountdownTime + 1;
        t = m_stateTime + (m_skipCountdown ? CountdownTime + 1 : 0);
        if (GameSoundPort::Installed().Available())
            GameSoundPort::Installed().StopMusic();
        PrepareMatchMusicAhead();
    }

    Input::cInputMgr::GetInputMgr()->CheckInput();
    if (m_quitRequested || m_state != CountdownState)
        return;
    if (LocalPlayer* const local = GetLocalPlayer())
    {
        ReadControls(local);
        local->HandleLookingInput();
    }

    unsigned int const d = static_cast<unsigned int>(t) - static_cast<unsigned int>(m_stateTime);
    if (d > static_cast<unsigned int>(CountdownTime))
    {
        m_state = MatchStartState;
        m_countdownSetup = true;
        if (m_roleCountDone)
            (this->*m_roleCountDone)();
    }
    else if (d > 1000)
    {
        GUI::ZBLabel* const label = menu->widget<GUI::ZBLabel>(CountdownLabel);
        if (label && label->text())
        {
            int const shown = std::atoi(label->text()->text().c_str());
            int const number = 5 - static_cast<int>(d / 1000);
            if (shown != number)
                PlayEffectAt("Countdown Number Change", m_localPlayerId);
            char text[16];
            std::snprintf(text, sizeof text, "%d", number);
            label->setText(text);
        }
    }
    StartGameMatch();
}

void Game::StartGameMatch()
{
    // Waiting for the start must still hear the window close.
    if (m_state == MatchStartState)
    {
        Input::cInputMgr::GetInputMgr()->CheckInput();
        if (m_quitRequested)
            return;
    }
    for (auto it = m_networkMessages.begin(); it != m_networkMessages.end();)
    {
        network::NetworkMessage const& message = *it;
        bool handled = true;
        switch (message.Type)
        {
        case network::StartGameType:
        case network::StationPeriodicUpdateType:
        case network::PlayerPorchlarkListType:
        case network::PlayerInputType:
            // Only the host starts a match, places stations, hands out lists
            // and places players; the same types from a client are dropped.
            if (message.From != 0)
                break;
            if (message.Type == network::StartGameType)
            {
                m_state = InGameState;
                PlayEffectAt("Game Start", m_followedPlayerId);
                GUI::ZBMenu::GetMenu()->setPage("In-Game", false);
                ShowListPage(false);
                for (auto& entry : m_players)
                    if (entry.second)
                        entry.second->ResetPlayer();
                m_lastMoveTime = EventNow();
                GameHUDPort::Installed().ShowExtraHUD(true);
                m_lastTickTime = EventNow();
                m_matchStartTime = m_lastTickTime;
                GameHUDPort::Installed().ShowLeaderBoard(true);
            }
            else
                HandleStartMessage(message);
            break;
        case network::PlayerQuitType:
            // Our own quit ends the countdown and the wait for the start;
            // on a client so does the host's (or the wait would never end),
            // which stays for the lobby to say the host has gone unless it
            // came from the host's pause page. Another player's quit lets
            // that player go.
            if (TakePlayerQuit(*it, m_roleInitializations != &Game::ClientInitializations))
            {
                if (!ForTheLobby(*it))
                    m_networkMessages.erase(it);
                return;
            }
            break;
        default:
            handled = false;
        }
        if (handled)
            it = m_networkMessages.erase(it);
        else
            ++it;
    }
}

void Game::DeletePlayers()
{
    for (auto& entry : m_players)
    {
        BasicPlayer* const player = entry.second;
        if (!player)
            continue;
        int const mesh =
            player->mModel ? player->mModel->m_ResourceID : Render::Graphics::NullResourceID;
        delete player;
        // The mesh itself stays for the next match.
        for (auto& track : m_resourceTracks)
            if (track.second.resourceId == mesh)
            {
                track.second.useCount = std::max(0, track.second.useCount - 1);
                break;
            }
    }
    m_players.clear();
    m_leftPlayers.clear();
}

void Game::ForgetLastMatch()
{
    // A match before this one on the same game may have been won, or left
    // events queued that arrived after its end (a client back in its lobby
    // still hears the host's match): none of it belongs to this match. The
    // players, their figures and searches are made anew with the players.
    m_roundWon = false;
    m_gameMessages.clear();
    m_inputForNextFrame.clear();
    m_timeLeft = 0;
}

void Game::HoldLobbyMessages()
{
    for (network::NetworkMessage const& message : m_networkMessages)
    {
        if (!ForTheLobby(message) || m_heldLobbyMessages.size() >= MaxHeldLobbyMessages)
            continue;
        // A closed link is told again every frame; once is enough.
        bool const known = std::any_of(m_heldLobbyMessages.begin(), m_heldLobbyMessages.end(),
                                       [&](network::NetworkMessage const& held)
                                       { return SameMessage(held, message); });
        if (!known)
            m_heldLobbyMessages.push_back(message);
    }
}

void Game::ReturnLobbyMessages()
{
    // Those still in the list are read there; the others go before them,
    // in the order they came.
    auto const front = m_networkMessages.begin();
    for (network::NetworkMessage const& held : m_heldLobbyMessages)
    {
        bool const there = std::any_of(m_networkMessages.begin(), m_networkMessages.end(),
                                       [&](network::NetworkMessage const& message)
                                       { return SameMessage(held, message); });
        if (!there)
            m_networkMessages.insert(front, held);
    }
    m_heldLobbyMessages.clear();
}

bool Game::SameMessage(network::NetworkMessage const& a, network::NetworkMessage const& b)
{
    return a.Type == b.Type && a.From == b.From && a.To == b.To && a.mData == b.mData;
}

void Game::EndCurrentGame()
{
    if (m_state != CountdownState && m_state != InGameState && m_state != DemoMatchState)
        return;
    EndMatch();
}

void Game::EndMatch()
{
    int const state = m_state;
    if (m_paused)
        TogglePauseOfTheGame();
    GameHUDPort::Installed().ShowExtraHUD(false);
    DeleteMatchObjects();
    Input::cInputMgr::GetInputMgr()->LockMouse(false);
    Input::cInputMgr::GetInputMgr()->ShowMouse(true);
    GameToAI::ClearEverything(&m_aiModule);
    m_effectTimer.ClearAllTimers();
    m_periodicTimer.ClearAllTimers();
    // Stations gone: no search may still point at one.
    m_searchSequences.clear();
    m_countdownSetup = true;
    if (Window::GameWindow::s_window)
        Window::GameWindow::s_window->SetWindowSize(800, 600);
    for (auto& entry : m_players)
        if (entry.second)
            entry.second->FreeNameLabel();
    GameHUDPort::Installed().Delete();
    GUI::ZBMenu::DestroyMenu();
    GUI::ZBImage::DeleteAllTextures();
    GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/frontend.xml");
    if (state != 8)
    {
        GameFrontEndPort::Installed().UpdateStatsPage();
        GUI::ZBMenu::GetMenu()->setPage("Stats", true);
        if (m_players.size() > 3)
        {
            // The profile reads the round from this game's own figures,
            // whether or not the start-up has put its view in place yet.
            if (Profiles::ProfileGamePort::InstalledOrNull() != ProfileView())
                Profiles::ProfileGamePort::Install(ProfileView());
            try
            {
                cProfileManager::GetProfileManager()->GetSelectedProfile()->UpdateStats();
                cProfileManager::GetProfileManager()->UpdateGame();
            }
            catch (NO_PROFILE const&)
            {
                // Without a profile there is nobody to credit the match to.
            }
        }
    }
    DeletePlayers();
    m_state = m_mainMenuState;
    InitalizeMenuCamera();
    m_roleInitializations = nullptr;
    m_roleCountDone = nullptr;
    m_aiUpdate = nullptr;
    m_roleMakeCorrections = nullptr;
    m_roleGetAllInput = nullptr;
    m_roleUpdatePlayerData = nullptr;
    m_roleHandleGameMessages = nullptr;
    m_roleSendInfo = nullptr;
    m_rolePause = nullptr;
    m_lastInputTime = EventNow();
    GameFrontEndPort::Installed().RestoreLastState();
    ReturnLobbyMessages();
    cProfileManager::GetProfileManager()->SaveProfiles();
    if (GameSoundPort::Installed().Available())
        GameSoundPort::Installed().PlayMusic("resources/audio/music/UnderTheSea.ogg", true);
}
