// The game object's life: construction, start-up, the frame, the raw-input
// slot and the clean-up that ends the program.
#include "game/Game.h"

#include "ai/GameToAI.h"

#include "game/GameEventHelpers.h"
#include "game/ControlSource.h"
#include "game/GagStation.h"
#include "game/links/ProfileGameAdapter.h"
#include "game/links/FrontEndGameAdapter.h"
#include "game/Hotspot.h"
#include "game/LocalPlayer.h"
#include "game/Station.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "graphics/OpenGLWindowRenderer.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"
#include "gui/ZBVBox.h"
#include "platform/GameClock.h"
#include "platform/GameWindow.h"
#include "platform/HeapTuning.h"
#include "platform/InputMgr.h"
#include "platform/PresentationRandom.h"
#include "platform/QuitSignals.h"
#include "platform/RegularFile.h"
#include "platform/StartUpTimes.h"
#include "platform/Ticks.h"
#include "profiles/ProfileManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <thread>

using gameevents::EventNow;

namespace
{
char const* const MusicRotation[2] = {"resources/audio/music/Rirododo2.0.ogg",
                                      "resources/audio/music/Vizidazav.ogg"};
} // namespace

// The state table: the function each state runs once a frame, by state
// number (GameState.h); null for a state that does nothing.
Game::StateFunction const Game::StateFunctions[] = {
    &Game::SplashScreens,    // SplashState
    &Game::MainMenu,         // MainMenuState
    &Game::Countdown,        // CountdownState
    &Game::InGameUpdate,     // InGameState
    nullptr,                 // UnusedState
    &Game::LoadLevel,        // LoadLevelState
    &Game::StartGameMatch,   // MatchStartState
    &Game::GDCMainMenu,      // AttractMenuState
    &Game::InGameDemoUpdate, // DemoMatchState
};

Game::Game()
{
    static_assert(std::size(StateFunctions) == GameStateCount, "one state function per state");
    std::copy(std::begin(StateFunctions), std::end(StateFunctions), m_stateTable);
    m_menuCameraTime = EventNow();
    // What the HUD, the particles and the menu show draws from a stream of
    // its own: drawing, or not drawing, never moves the match's rand().
    Platform::PresentationRandom::KeepApart(0);
}

Game::~Game()
{
    Platform::PresentationRandom::Share();
    if (m_frontEndView && &FrontEnd::FrontEndGamePort::Installed() == m_frontEndView.get())
        FrontEnd::FrontEndGamePort::Install(nullptr);
    if (m_profileView && Profiles::ProfileGamePort::InstalledOrNull() == m_profileView.get())
        Profiles::ProfileGamePort::Install(nullptr);
}

void Game::PeriodicUpdateTimerCallback(Util::TimerEvent* event)
{
    GameGet().PeriodicAlarm(event);
}

void Game::PeriodicAlarm(Util::TimerEvent* event)
{
    if (event && event->m_Type == 0)
        SendStationUpdate();
}

std::string Game::FrameRateText(int frames, unsigned int ms)
{
    double rate = frames / (ms / 1000.0);
    char const* prefix = "FPS: ";
    if (rate < 1)
    {
        prefix = "SPF: ";
        rate = 1 / rate;
        if (rate > 60)
        {
            prefix = "MPF: ";
            rate = rate / 60;
        }
    }
    std::ostringstream text;
    text << prefix << rate;
    return text.str();
}

namespace
{

// The window opens in the mode the options file asks for, so the splash,
// which shows before the front end is built, does not start in a window and
// then jump to the full screen.
void OpenGameWindow()
{
    bool const fullScreen = cProfileManager::GetProfileManager()->GetFullscreen();
    Window::GameWindow* const window = Window::SDLGameWindow::Create(800, 600, 16, fullScreen);
    window->SetTitle("Porchlark");
    window->SetIcon("resources/listicon.bmp");
}

// Every page's words, the splash's help included, are set in the default
// family: without one face of it no page can be built.
void RequireDefaultFontFamily()
{
    if (GUI::ZBText::defaultFamilyLoads())
        return;
    std::string const& family = GUI::ZBText::defaultFontFamily();
    std::string const why = Platform::IsRegularFile(family) ? "no face it names can be read"
                                                            : Platform::WhyNotReadable(family);
    std::fprintf(stderr,
                 "Porchlark: the font family %s cannot be used (%s); the game cannot go on\n",
                 family.c_str(), why.c_str());
    throw Game::StartUpFailure();
}

} // namespace

// The splash goes on the screen first; the rest of the front end, the sound,
// the lobby and the level are made behind it, and its time counts from the
// moment it shows. False when the page file holds no splash page.
bool Game::ShowSplashAhead(char const* frontEnd, char const* splashPage)
{
    GUI::ZBMenu::GetMenu()->MakePageAhead(frontEnd, splashPage);
    if (!GUI::ZBMenu::GetMenu()->page(splashPage))
        return false;
    GUI::ZBMenu::GetMenu()->setPage(splashPage, false);
    Render::Graphics::Instance()->RenderAll();
    Platform::SayFirstPictureTimes();
    m_splashTimer.set_interval(SplashTime);
    m_splashTimer.m_last = Platform::GetTicks();
    return true;
}

// The menu's stars (with the menu camera that aims them), the boost trails
// and the players' stars.
void Game::MakeParticlesAndMenuCamera()
{
    Render::Graphics* const graphics = Render::Graphics::Instance();
    auto makeGenerator = [graphics](char const* path, int count)
    {
        int const texture = graphics->LoadTexture(path, false, true, false, true);
        return graphics->CreateParticleGenerator(texture, count, false);
    };
    m_menuParticles = makeGenerator("resources/Star.png", 10000);
    InitalizeMenuCamera();
    m_boostParticles = makeGenerator("resources/particles/boost.png", 8000);
    m_boostParticles->m_Direction = math::vector<double, 3>(0.0, 0.0, 0.0);
    m_boostParticles->m_Blend = true;
    m_starParticles = makeGenerator("resources/particles/star.png", 8000);
    m_starParticles->m_Direction = math::vector<double, 3>(0.0, 0.0, 0.0);
    m_starParticles->m_Blend = true;
}

void Game::GameInitialize(int, char**)
{
    std::srand(0);
    FrontEnd::FrontEndGamePort::Install(FrontEndView());
    // The first page load selects the profile, which binds its keys to the
    // game's action signals through this link: it must be there already.
    Profiles::ProfileGamePort::Install(ProfileView());
    Render::InstallOpenGLWindowRenderer();
    OpenGameWindow();
    // What the splash page needs comes next, from heap backed by large pages; the driver's
    // context, made with the window, left its own blocks fresh and mostly untouched.
    Platform::GrowTheHeapInLargePages(std::size_t{15} << 20);
    RequireDefaultFontFamily();

    char const* const frontEnd = "resources/gui/frontend.xml";
    char const* const splashPage = "Tollmere";
    bool const splashShown = m_showSplash && ShowSplashAhead(frontEnd, splashPage);
    GUI::ZBMenu::GetMenu()->MakeMenu(frontEnd);
    if (!GUI::ZBMenu::GetMenu()->page(m_menuPage))
    {
        std::fprintf(stderr, "Porchlark: %s holds no \"%s\" page; the game cannot go on\n",
                     frontEnd, m_menuPage.c_str());
        throw StartUpFailure();
    }

    // The shipped program takes its options from this fixed list alone.
    char program[] = "porchlark.exe";
    char srandOption[] = "-srand";
    char noFrameRate[] = "-noframerate";
    char* builtIn[] = {program, srandOption, noFrameRate};
    HandleArguments(3, builtIn);

    GameSoundPort& sound = GameSoundPort::Installed();
    sound.Available(); // the first attempt to open the device; a failure is fine

    Util::TimerManager::Create();
    Util::TimerManager::Instance()->RegisterTimerObject(&m_effectTimer);
    Util::TimerManager::Instance()->RegisterTimerObject(&m_periodicTimer);

    GameFrontEndPort::Installed().CreateLobby();

    if (sound.Available())
    {
        sound.MakeMusic(m_musicSource, m_musicData);
        sound.PlayMusic("resources/audio/music/PorchlarkTheme.ogg", true);
        m_musicTimer.stop();
        sound.PrepareEffects();
    }

    Input::cInputMgr::GetInputMgr()->mInputSignal.hook(this, &Game::rawinputhandler);

    GameNetworkPort::Installed().Create(&m_gameMessages, &m_networkMessages, &Game::UpdateCallback);

    MakeParticlesAndMenuCamera();

    LoadLevel();
    GameToAI::ReadTheNodeHighwayAhead(&m_aiModule);

    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    GUI::ZBVBox* const box = menu->widget<GUI::ZBVBox>("main - main vbox");
    GUI::ZBCanvas* const mainPage = menu->page("Main");
    if (box && mainPage)
        mainPage->moveWidget("main - main vbox", GUI::ZBPoint{(1.0f - box->width()) / 2.0f,
                                                              (1.0f - box->height()) / 2.0f});

    m_gagEffects.Initialize();

    if (m_showSplash)
    {
        if (menu->current() != menu->page(splashPage))
            menu->setPage(splashPage, false);
        if (!splashShown)
        {
            m_splashTimer.set_interval(SplashTime);
            m_splashTimer.m_last = Platform::GetTicks();
        }
    }
    else
    {
        m_state = m_mainMenuState;
        menu->setPage(m_menuPage, true);
    }
    m_lastInputTime = EventNow();
}

void Game::WaitForNextFrame()
{
    using Clock = std::chrono::steady_clock;
    bool const menu = IsMenuState(m_state);
    Clock::time_point const now = Clock::now();
    if (!menu)
    {
        m_nextMenuFrame = now;
        return;
    }
    auto const period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / MenuFramesPerSecond;
    // A frame that took longer than its share starts the count again
    // rather than running the next ones back to back to catch up.
    if (m_nextMenuFrame + period < now)
        m_nextMenuFrame = now;
    else
        std::this_thread::sleep_until(m_nextMenuFrame);
    m_nextMenuFrame += period;
}

void Game::GameUpdate()
{
    if (m_quitRequested)
        GameCleanup();

    unsigned int const now = cTimer::GetTimer()->GetTime();
    if (!m_frameRateStarted)
    {
        m_frameRateStarted = true;
        m_frameRateTime = now;
    }
    if (Util::TimerManager* const timers = Util::TimerManager::s_TimerManager)
        timers->CheckTimers();

    if (m_showFrameRate)
    {
        ++m_frameCount;
        unsigned int const passed = now - m_frameRateTime;
        if (passed > 1000)
        {
            if (GUI::ZBLabel* const label =
                    GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>("frames per second"))
                label->setText(FrameRateText(m_frameCount, passed));
            m_frameCount = 0;
            m_frameRateTime = now;
        }
    }

    if (StateFunction const state = m_stateTable[m_state])
        (this->*state)();
    if (m_quitRequested)
        GameCleanup();

    GUI::ZBMenu::GetMenu()->draw();
    if (m_state == m_mainMenuState)
        GameFrontEndPort::Installed().UpdateLobby();

    UpdateMusic();
    if (IsMenuState(m_state))
        LoadCharacterMeshAhead();
    UpdatePlayerModels();

    Render::Graphics* const graphics = Render::Graphics::Instance();
    graphics->UpdateAllAnimation(static_cast<int>(now));
    graphics->UpdateParticles(static_cast<int>(now));
    graphics->SetCamera(m_camera);
    PlaceListener();
    graphics->RenderAll();
    Platform::SayFirstPictureTimes();

    // Outside a match nobody reads the events: a client back in its lobby
    // still hears the events of the host's match, which must not reach its
    // next one.
    if (!MatchRunning())
        m_gameMessages.clear();
    m_networkMessages.clear();
    GameNetworkPort::Installed().RefuseJoinsForTheMatch(MatchRunning());
    GameNetworkPort::Installed().UpdateNetwork();
    if (MatchRunning())
        HoldLobbyMessages();
}

void Game::UpdateMusic()
{
    GameSoundPort& sound = GameSoundPort::Installed();
    if (!sound.UpdateStreams() || !sound.MusicStopped())
        return;
    if (!m_musicTimer.m_running)
        m_musicTimer.start();
    else if (m_musicTimer.elapsed())
    {
        m_musicTimer.stop();
        sound.PlayMusic(MusicRotation[m_musicToggle == 0 ? 0 : 1], false);
        m_musicToggle = m_musicToggle == 0 ? 1 : 0;
    }
}

void Game::PrepareMatchMusicAhead()
{
    GameSoundPort& sound = GameSoundPort::Installed();
    if (!sound.Available())
        return;
    for (char const* tune : MusicRotation)
        sound.PrepareMusicAhead(tune);
}

void Game::PlaceListener()
{
    GameSoundPort& sound = GameSoundPort::Installed();
    if (!sound.Available())
        return;
    math::vector<double, 3> const up = cross(m_camera.mSide, m_camera.mForward);
    float const eye[3] = {float(m_camera.eye[0]), float(m_camera.eye[1]), float(m_camera.eye[2])};
    float const forward[3] = {float(-m_camera.mForward[0]), float(-m_camera.mForward[1]),
                              float(-m_camera.mForward[2])};
    float const upward[3] = {float(up[0]), float(up[1]), float(up[2])};
    sound.PlaceListener(eye, forward, upward);
}

void Game::PlayEffectAt(char const* name, int playerId)
{
    GameSoundPort& sound = GameSoundPort::Installed();
    auto const found = m_players.find(playerId);
    if (!sound.Available() || found == m_players.end() || !found->second)
        return;
    math::vector<double, 2> const at = found->second->m_Circle.center;
    sound.PlayEffect(name, float(at[0]), float(m_level.CalcHeight(at)), float(at[1]));
}

void Game::rawinputhandler(Input::cInputEvent const* event)
{
    if (!event)
        return;
    if (dynamic_cast<Input::cQuitEvent const*>(event))
    {
        // The clean-up destroys the input manager whose signal is running;
        // it happens at the top of the frame instead.
        RequestQuit();
        return;
    }
    if (m_state == SplashState || m_state == AttractMenuState || m_state == DemoMatchState)
    {
        bool const press = dynamic_cast<Input::cMouseButtonEvent const*>(event) ||
                           dynamic_cast<Input::cKeyButtonEvent const*>(event) ||
                           dynamic_cast<Input::cJoyButtonEvent const*>(event) ||
                           dynamic_cast<Input::cJoyHatEvent const*>(event);
        if (press)
        {
            if (m_state == SplashState)
            {
                m_splashTimer.set_interval(0);
                m_splashTimer.m_last = Platform::GetTicks();
            }
            else if (m_state == AttractMenuState)
                m_lastInputTime = EventNow();
            else
            {
                EndCurrentGame();
                GUI::ZBMenu::GetMenu()->setPage(m_menuPage, true);
            }
        }
        else if (m_state == AttractMenuState &&
                 dynamic_cast<Input::cMouseMotionEvent const*>(event))
            m_lastInputTime = EventNow();
    }
    if (Input::cKeyButtonEvent const* const key =
            dynamic_cast<Input::cKeyButtonEvent const*>(event))
        if (key->mPressed && (key->mKey == 27 || key->mKey == 282) &&
            (m_state == InGameState || m_state == CountdownState))
            TogglePauseOfTheGame();
}

void Game::DeleteMatchObjects()
{
    for (Station* station : m_stations)
        delete station;
    m_stations.clear();
    for (Station* trap : m_whoopieStations)
        delete trap;
    m_whoopieStations.clear();
    for (Station* door : m_doors)
        delete door;
    m_doors.clear();
    for (GagStation* gag : m_gagStations)
        delete gag;
    m_gagStations.clear();
    delete m_dropBox;
    m_dropBox = nullptr;
}

Profiles::ProfileGamePort* Game::ProfileView()
{
    if (!m_profileView)
        m_profileView = std::make_unique<Links::ProfileGameAdapter>(*this);
    return m_profileView.get();
}

FrontEnd::FrontEndGamePort* Game::FrontEndView()
{
    if (!m_frontEndView)
        m_frontEndView = std::make_unique<Links::FrontEndGameAdapter>(*this);
    return m_frontEndView.get();
}

void Game::GameCleanup()
{
    Platform::NoteCleanUpUnderWay();
    if (m_frontEndView && &FrontEnd::FrontEndGamePort::Installed() == m_frontEndView.get())
        FrontEnd::FrontEndGamePort::Install(nullptr);
    GameHUDPort::Installed().Delete();
    GameFrontEndPort::Installed().DestroyLobby();
    for (auto& entry : m_players)
        if (entry.second)
            entry.second->FreeNameLabel();
    GUI::ZBMenu::DestroyMenu();
    GUI::ZBImage::DeleteImageCache();
    GUI::ZBImage::DeleteAllTextures();
    for (auto& entry : m_players)
        delete entry.second;
    m_players.clear();
    m_level.FreeScene();
    DeleteMatchObjects();
    m_gagEffects.Shutdown();
    GameToAI::ClearEverything(&m_aiModule);

    // A renderer that went first took the generators and the meshes with it.
    if (Render::Graphics* const graphics = Render::GraphicsOrNull())
    {
        for (auto const& track : m_resourceTracks)
            graphics->UnloadResource(track.second.resourceId);
        for (Render::ParticleGenerator** generator :
             {&m_menuParticles, &m_boostParticles, &m_starParticles})
        {
            if (!*generator)
                continue;
            int const texture = (*generator)->m_ResourceID;
            graphics->DeleteObject(*generator);
            *generator = nullptr;
            Render::Texture::Image* const image = graphics->GetImageFromTexture(texture);
            graphics->UnloadResource(texture);
            graphics->DeleteImage(image);
        }
    }
    m_resourceTracks.clear();
    Hotspot::UnloadTexture();
    Station::UnloadTexture();
    GagStation::UnloadTextures();

    delete Window::GameWindow::s_window;
    Window::GameWindow::s_window = nullptr;

    GameSoundPort::Installed().Shutdown();
    m_controlSource.reset();
    Input::cInputMgr::DeleteInputMgr();
    cTimer::DestroyTimer();
    m_effectTimer.ClearAllTimers();
    m_periodicTimer.ClearAllTimers();
    if (Util::TimerManager::s_TimerManager)
    {
        Util::TimerManager::s_TimerManager->UnregisterTimerObject(&m_effectTimer);
        Util::TimerManager::s_TimerManager->UnregisterTimerObject(&m_periodicTimer);
        delete Util::TimerManager::s_TimerManager;
        Util::TimerManager::s_TimerManager = nullptr;
    }
    GameNetworkPort::Installed().ShutDown();
    Profiles::ProfileGamePort::Install(nullptr);
    cProfileManager::DestroyProfileManager();
    throw GameOverException();
}
