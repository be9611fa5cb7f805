// The states of the game outside a match's countdown: the splash page, the
// main menu with its orbiting camera and star bursts, the attract mode with
// its demo match, one frame of a match, and the level load.
#include "game/Game.h"

#include "game/GameEventHelpers.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/InputMgr.h"
#include "platform/PresentationRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using gameevents::EventNow;

namespace
{
// Radians per second of the menu camera's orbit.
double const MenuOrbitSpeed = 0.026179916666666667;
} // namespace

void Game::SplashScreens()
{
    Input::cInputMgr::GetInputMgr()->CheckInput();
    if (m_quitRequested)
        return;
    if (m_splashTimer.elapsed())
    {
        m_state = m_mainMenuState;
        GUI::ZBMenu::GetMenu()->setPage(m_menuPage, true);
        return;
    }
    GUI::ZBMenu::GetMenu()->draw();
}

void Game::MainMenu()
{
    int const t = EventNow();
    Input::cInputMgr::GetInputMgr()->CheckInput();
    if (m_quitRequested)
        return;
    if (EventNow() > m_stateTime + 2000 && m_menuParticles)
    {
        double const ax = (Platform::PresentationRandom::Next() % 6280) / 100.0;
        double const az = (Platform::PresentationRandom::Next() % 6280) / 100.0;
        m_menuParticles->m_Position =
            math::vector<double, 3>(3.0 * std::sin(ax), -5.0, 3.0 * std::sin(az));
        m_menuParticles->CreateFirework(2500, 1000, 0.25, 4.0, true, 0.25, false, 1000, 400, 400);
        m_stateTime = t;
    }
    int const d = t - m_menuCameraTime;
    if (d > 0)
    {
        m_menuCameraTime = t;
        m_camera.CircleHorizontal(d / 1000.0 * MenuOrbitSpeed);
    }
}

void Game::GDCMainMenu()
{
    MainMenu();
    if (m_quitRequested || m_state != AttractMenuState ||
        EventNow() <= m_lastInputTime + IdleBeforeDemo)
        return;
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    m_countdownSetup = true;
    menu->setPage("Loading Initial", false);
    Render::Graphics::Instance()->RenderAll();
    SetPorchlarkListSize(10);
    SetupSoloGame();
    static char const* const names[4] = {"Raravevo", "Dive", "Vivod", "Diruzi"};
    for (int i = 0; i < 4; ++i)
        m_playerOptions.push_back(
            PlayerOption{static_cast<CharacterTypes>(i), 0, 1, names[i], i, 0});
    // No player of the demo sits at this machine.
    m_localPlayerId = -1;
    Countdown();
    m_state = DemoMatchState;
    m_countdownSetup = true;
    GUI::ZBMenu::GetMenu()->setPage("In-Game", false);
    ShowListPage(false);
    for (auto& entry : m_players)
        if (entry.second)
            entry.second->ResetPlayer();
    int const t0 = EventNow();
    m_lastMoveTime = t0;
    if (!m_players.empty())
    {
        auto const first = m_players.begin();
        GameHUDPort::Installed().SetPlayer(first->second, first->first, true);
        m_followedPlayerId = static_cast<unsigned char>(first->first);
    }
    GameHUDPort::Installed().ShowExtraHUD(true);
    m_cameraSwitches = 0;
    m_lastInputTime = t0;
    m_lastTickTime = t0;
    m_matchStartTime = t0;
    GameHUDPort::Installed().AddPressAnyKey();
    GameHUDPort::Installed().ShowLeaderBoard(true);
}

void Game::InGameUpdate()
{
    for (StateFunction Game::*entry : {&Game::m_roleGetAllInput, &Game::m_roleUpdatePlayerData,
                                       &Game::m_roleHandleGameMessages, &Game::m_roleSendInfo})
        if (StateFunction const step = this->*entry)
            (this->*step)();
    if (m_aiUpdate)
        m_aiUpdate(&m_aiModule);
    // A match has no time limit: the HUD's time box shows the whole seconds
    // since this machine saw the match start, on the game clock (which
    // stands still while a solo match is paused).
    m_timeLeft = std::max(0, (EventNow() - m_matchStartTime) / 1000);
    GameHUDPort::Installed().Update(EventNow(), false);
    m_gameMessages.clear();
    WatchUpdate();
    if (m_roundWon && EventNow() > m_stateTime + WinShowTime)
        EndCurrentGame();
}

void Game::InGameDemoUpdate()
{
    InGameUpdate();
    if (m_state != DemoMatchState)
        return;
    int const t = EventNow();
    if (t > m_lastInputTime + DemoSwitchTime)
    {
        SwitchCamera();
        GameHUDPort::Installed().AddPressAnyKey();
        m_lastInputTime = t;
        ++m_cameraSwitches;
        if (m_cameraSwitches > DemoSwitches)
        {
            EndCurrentGame();
            GUI::ZBMenu::GetMenu()->setPage(m_menuPage, true);
        }
    }
}

void Game::LoadLevel()
{
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    menu->setPage("Loading Initial", false);
    menu->draw();
    Render::Graphics::Instance()->RenderAll();
    std::string const path = "resources/levels/suburbs/suburbs.scn";
    m_loadingThread.m_Level = &m_level;
    m_loadingThread.m_SceneFile = path;
    // A reload must not pile a second copy of the scene onto the first.
    m_level.FreeScene();
    m_level.LoadSceneFile(path);
    m_loadingThread.wait();
    Render::WorldObject* const world = m_level.m_WorldObject;
    if (!world)
    {
        std::fprintf(stderr,
                     "The level \"%s\" has no world part; it is loaded again when a match starts\n",
                     path.c_str());
        return;
    }
    world->m_SkyBoxScale = math::vector<double, 3>(100, 100, 100);
    world->m_SkyBoxOffset = math::vector<double, 3>(0, -5.0, 0);
    world->m_Rotation[0] = -90.0;
    world->SetupSkyBox(6, 3.0, true);
    world->SetScale(math::vector<double, 3>(0.0254, 0.0254, 0.0254));
}
