// Game: the one object that runs the program. It starts every subsystem,
// runs the frame, moves between the splash page, the menus, the countdown,
// the match, the statistics and the attract-mode demo, starts and ends
// matches, drives the menu and demo cameras, pauses, reads the built-in
// options and tears everything down.
//
// Contract:
// - There is one Game, the function-local static of GameGet(). The program
//   entry calls GameInitialize once, then GameUpdate until GameCleanup
//   throws GameOverException.
// - The members are grouped by the part file (game/Game*.cpp) that defines
//   them; the section titles name the file. The HUD, the front end, the
//   profiles and the computer players never include this header: they reach
//   the game through their ports, answered by the adapters in game/links/
//   (Links::…Adapter), which call the public operations below. The data
//   members are public for the tests, which set up and read a match
//   directly, and for the free helpers of the part files.
// - The owned match objects (players, stations, traps, doors, gag stations,
//   the drop box) live from the start of a match to its end and are deleted
//   there and in the clean-up, never by the destructor.
// - A quit (window closed, SIGTERM, SIGINT, the quit button) only asks for
//   the end; the clean-up runs at the top of the next frame, outside every
//   signal emission, so quitting from inside a click handler is clean.
// - Sound, the network, the in-game HUD and the front end are reached
//   through the ports of game/GamePorts.h; with none installed the null
//   object does nothing. The game offers itself to the front end, the
//   profiles and the computer players through adapters in game/links/
//   (installed by GameInitialize; the AI's view is handed over by
//   SetupServerGame and SetupSoloGame).
// - Game has no base class and no virtual operations.
// - The role of a match (host, client, solo) is chosen by SetupServerGame,
//   SetupClientGame or SetupSoloGame, which fill the role table.
// - Main thread only.
#pragma once

#include "ai/AIGamePort.h"
#include "ai/AIModule.h"
#include "game/BasicPlayer.h"
#include "game/GagEffects.h"
#include "game/GameCamera.h"
#include "game/GamePorts.h"
#include "game/GameTimer.h"
#include "game/Level.h"
#include "game/LoadingThread.h"
#include "gui/frontend/FrontEndGamePort.h"
#include "game/model/GameState.h"
#include "game/model/InGamePlayerStats.h"
#include "game/model/TrickCatalogue.h"
#include "platform/PollTimer.h"
#include "platform/TimerManager.h"
#include "platform/ZBSignal.h"

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ControlSource;
class GagStation;
class LocalPlayer;
class SignalControlSource;
class Station;

namespace Input
{
class cInputEvent;
}
namespace Profiles
{
class ProfileGamePort;
}
namespace Render
{
class ParticleGenerator;
}

typedef int CharacterPalettes;

class Game
{
public:
    class GameOverException
    {
    };

    // Thrown by GameInitialize when the first page file builds no main menu;
    // the reason is on stderr already, in one line naming the file.
    class StartUpFailure
    {
    };

    struct PlayerOption
    {
        CharacterTypes character;
        CharacterPalettes palette;
        int control; // 0 this machine, 1 computer, 2 another machine
        std::string name;
        int id;
        int aiParameter;
    };

    struct ResourceTrack
    {
        int resourceId = -1;
        int useCount = 0;
    };

    enum StationType
    {
        NormalStation = 0,
        DoorStation = 2,
        NoStation = 3,
        GagStationType = 4
    };

    struct SearchSequenceData
    {
        std::vector<char> keys;
        Station* station = nullptr;
        StationType type = NoStation;
        bool completed = false;
    };

    typedef void (Game::*StateFunction)();
    typedef utility::timer<unsigned int, SDL::SDL_timer_func, 1000u> RealTimer;

    static constexpr int StateCount = GameStateCount;
    static StateFunction const StateFunctions[];
    static constexpr int SplashTime = 4000;
    static constexpr int CountdownTime = 5000;
    static constexpr int WinShowTime = 5000;
    static constexpr int IdleBeforeDemo = 15000;
    static constexpr int DemoSwitchTime = 8000;
    static constexpr int DemoSwitches = 15;
    static constexpr int MenuFramesPerSecond = 30;
    static constexpr std::size_t MaxHeldLobbyMessages = 256;

    // == Game.h: what the adapters ask of the game, answered in place
    // Ends the program at the top of the next frame.
    void RequestQuit() { m_quitRequested = true; }
    int PorchlarkListSize() const { return m_listSize; }
    void EnterCountdownState() { m_state = CountdownState; }
    std::list<network::NetworkMessage>& NetworkMessages() { return m_networkMessages; }
    int LocalPlayerId() const { return m_localPlayerId; }
    int NumPlayerStats() const { return static_cast<int>(m_playerStats.size()); }
    InGamePlayerStats PlayerStats(int id) { return m_playerStats[id]; }
    int CurrentState() const { return m_state; }
    bool DemoFlag() const { return m_fromDemoPage; }
    void SetDemoFlag(bool demo) { m_fromDemoPage = demo; }
    std::string MenuPageName() const { return m_menuPage; }
    void ClientCountDone() {}
    void ClientMakeCorrections() {}
    bool HasLeft(int id) const { return m_leftPlayers.count(id) != 0; }

    // == Game.cpp: life, start-up, the frame, music, raw input, clean-up
    static Game& GameGet()
    {
        static Game staticGame;
        return staticGame;
    }
    Game();
    ~Game();
    Game(Game const&) = delete;
    Game& operator=(Game const&) = delete;
    // Start-up, frame and clean-up. With the splash on, GameInitialize
    // builds the splash page alone and draws one frame of it before it
    // builds the rest of the front end, the sound, the lobby and the level;
    // the splash's time counts from that frame.
    void GameInitialize(int argc, char** argv);
    void GameUpdate();
    [[noreturn]] void GameCleanup();
    void rawinputhandler(Input::cInputEvent const* event);
    // Called by the program entry after each frame. On the splash page and
    // the main menus, which change little from frame to frame, it sleeps
    // out the rest of the frame's share of a second (MenuFramesPerSecond);
    // in the countdown, the match and the demo it returns at once, so
    // those frames run as fast as they can.
    void WaitForNextFrame();
    // Starts decoding the tunes a match plays apart from the main thread.
    // The countdown's set-up calls it: the first tune starts two seconds
    // after the countdown's silence begins, by when both are decoded and
    // handed to their buffers frame by frame, and the menu holds none of
    // them.
    void PrepareMatchMusicAhead();
    static void PeriodicUpdateTimerCallback(Util::TimerEvent* event);
    // The alarm of this game's own periodic timer.
    void PeriodicAlarm(Util::TimerEvent* event);
    // The frame-rate text for `frames` frames in `ms` milliseconds.
    static std::string FrameRateText(int frames, unsigned int ms);
    // The game as the front end sees it (made on first use).
    FrontEnd::FrontEndGamePort* FrontEndView();
    // The game as the profiles see it (made on first use).
    Profiles::ProfileGamePort* ProfileView();

    // == GameStates.cpp: the states outside the countdown
    void SplashScreens();
    void MainMenu();
    void GDCMainMenu();
    void InGameUpdate();
    void InGameDemoUpdate();
    void LoadLevel();

    // == GameMatch.cpp: the countdown, the wait for the start and the end of a match
    void Countdown();
    void StartGameMatch();
    void EndCurrentGame();

    // == GameOptions.cpp: the option words
    void HandleArguments(int argc, char** argv);

    // == GamePause.cpp: pausing a match
    void TogglePauseOfTheGame();
    void SinglePlayerPause();
    void MultiplayerPause();

    // == GameCameras.cpp: the menu camera and the turn between followed players
    void InitalizeMenuCamera();
    void SwitchCamera();
    // A match with no player at this machine (Watch a Match) turns its view
    // to the next player every DemoSwitchTime, as the demo does.
    void WatchUpdate();

    // == GameServices.cpp: small services for the match, the HUD and the lobby
    void SetPorchlarkListSize(int n);
    void UpdateWhoopieColors();
    bool IsUnderTotalEclipse(int id);
    // The update callback handed to the network at start-up: runs the
    // role's corrections step on the game of GameGet, when the role has one.
    static void UpdateCallback(network::UpdateMessage const& message);
    void ResetStationColors();
    LocalPlayer* GetLocalPlayer();
    // The controls of a local player: the game's action signals.
    ControlSource* GetControlSource();

    // == GameRoles.cpp: the three roles (host, client, solo) and the role table they fill
    void SetupServerGame();
    void SetupClientGame();
    void SetupSoloGame();
    void ServerInitializations();
    void ClientInitializations();
    void ServerCountDone();
    // Polls the input and says whether the 100 ms effect tick is due (and
    // starts the next one when it is).
    bool ReadInputAndTick();
    void ServerGetAllInput();
    void ClientGetAllInput();
    void ServerUpdatePlayerData();
    void ServerSendInfo();
    void ClientSendInfo();
    bool HasAIPlayer();
    void EmergencyStopAI();
    void AddGameMessage(GameMessage const& message);
    // Sends `message` from this machine's slot: to m_sendMessage when set
    // (tests record there), to this slot's own inbound list when it names
    // this slot, else to the networker, which delivers a message for
    // everyone (-2) back here too. Without a networker a message for
    // everyone is delivered here at once and kept in m_outgoingMessages.
    void SendNetworkMessage(network::NetworkMessage message);
    // The same in the name of client `slot`: the host's word of that
    // client, which its clients read as the client's own (its quit when its
    // link has closed).
    void SendNetworkMessageFor(int slot, network::NetworkMessage message);
    // Shows or hides the HUD's list page and keeps m_listPageShown in step,
    // so the drop box's test in the input step sees what is on screen.
    void ShowListPage(bool show);
    // The match as the computer players see it (made on first use).
    AIGamePort* AIView();

    // == GamePlayers.cpp: the players of a match
    void UpdatePlayerModels();
    void AddPlayerOption(FrontEnd::PlayerOption const& option);
    std::vector<std::pair<int, std::string>> Players() const;
    std::string LocalPlayerName() const;
    void RestartThemeMusic();
    void CreatePlayers();
    BasicPlayer* CreateCharacter(BasicPlayer* player, CharacterTypes character,
                                 CharacterPalettes palette, bool lowDetail, int start);
    // Reads the next character mesh a match may need at the model detail now
    // set (every character, in full or low detail or both) that is not loaded
    // yet, so that a match's set-up parses none; the frames of the splash and
    // the menus call it, one mesh a frame. True when it read one. A mesh it
    // cannot read is left for the set-up, which reports it.
    bool LoadCharacterMeshAhead();
    double GetMaxPlayerRadius();
    bool ResetPlayerPos(int id);

    // == GameSearch.cpp: the search and its key sequence
    // The search key game at an item station or a planted cushion.
    void SetupSearchSequence(int id, Station* station, BasicPlayer* player, StationType type);
    void EndSearchSequence(int id, std::vector<char>* keys);

    // == GameStations.cpp: placing, moving and updating the stations
    void ComputeStationBaseHeights();
    void InitalizeCurrentStationsServer();
    void InitalizeCurrentStationsClient();
    int ChangeStation(int station, int spot);
    int ChangeTOTStation(int door, int spot);
    int ChangeGagStation(int station, int spot);
    void UpdateStationLocations();
    void SendStationUpdate();
    void ReceiveStationUpdate(network::NetworkMessage const& message);
    // A host's message of the match start (station update, item list or
    // player input) with its sender already checked.
    void HandleStartMessage(network::NetworkMessage const& message);

    // == GameEvents.cpp: the event steps and a match's network messages
    // The one reading of a player-input message and of an item list,
    // wherever they arrive: false, with one line on stderr, for a
    // malformed payload, a package no sender of this game makes (see
    // InputPackageCheck.h), a position that is not a number, or a list
    // outside MinListSize .. MaxListSize entries.
    static bool ReadPlayerInput(network::NetworkMessage const& message, InputPackage* package,
                                int* id);
    static bool ReadItemList(network::NetworkMessage const& message, std::vector<char>* list);
    // Whether a match is set up here: the countdown, the wait for the
    // start, the match or the demo. The lobby reads nothing then.
    bool MatchRunning() const;
    // Whether the lobby must read `message` although it came while a match
    // ran: a row announced, a player ready, a character changed, the item
    // count, the host's start, a player gone from the game (not a quit from
    // a pause page, which leaves a match alone).
    bool ForTheLobby(network::NetworkMessage const& message) const;
    // The event steps of the roles. The host's applies the few kinds left
    // to it, forwards the rest to the clients and takes the players' chat
    // lines, search results, quits and input packages; a client's mirrors
    // every event of the host. Anything that fails its checks (wrong
    // sender, unknown player, short data, an index out of range) is dropped
    // whole with one line on stderr.
    void HandleGameMessagesServer();
    void HandleGameMessagesClient();

    // == GameTricks.cpp: tricks, treats and the timed effects
    static void EffectTimerCallback(Util::TimerEvent* event);
    // The alarm of this game's own effect timer.
    void EffectAlarm(Util::TimerEvent* event);
    // A trick at a door; a number that is no trick (IsTrick) does nothing
    // but the junk draw.
    void ActivateTrick(TrickAndTreats trick, int knocker, int doorSpot);
    // Drops or thins out the running timed effects that `message` replaces.
    void UpdateEffectTimers(GameMessage& message);
    // Undoes a timed effect and queues its kind-13 end.
    void RemoveEffect(GameMessage& message);
    // The door's answer to one random draw r: 0..4 a trick, 5..9 a treat.
    static int TrickOrTreatFromDraw(int r);
    // Treat 5..9 for player `id` at the door on `doorSpot`: its change, its
    // kind-5 event and its timed effect. False when `id` names no player.
    bool GiveTreat(int id, int treat, int doorSpot);

    // == GameGags.cpp: gags and planted cushions
    // The gag rule for player `id` in the host's input step: the aim while
    // the use-gag key is held, the throw once its wind-up is over.
    void GagRule(int id);
    // Player `id`'s search touches the planted cushion `trap`: a key
    // sequence to type, or the cushion goes off and is deleted.
    void TrapRule(int id, Station* trap);

    // == Data: kept by the part files above, each group by the file that
    // owns it; tests set and read it directly

    // == Game.cpp's data
    // The running state: a GameState (game/model/GameState.h), kept as the
    // int that indexes m_stateTable.
    int m_state = SplashState;
    // One state function per GameState, copied from StateFunctions.
    StateFunction m_stateTable[StateCount]{};
    // The state the menus run in; a match's end returns to it.
    int m_mainMenuState = MainMenuState;
    // The front-end page the menus show when they come back.
    std::string m_menuPage = "Main";
    // Whether the splash shows at start-up (off with the option word).
    bool m_showSplash = true;
    // How long the splash stays up.
    RealTimer m_splashTimer{0};
    // Whether the frame-rate text is drawn.
    bool m_showFrameRate = true;
    // The frame-rate count: whether a second is under way, its start and
    // the frames in it.
    bool m_frameRateStarted = false;
    unsigned int m_frameRateTime = 0;
    int m_frameCount = 0;
    // When the next paced menu frame may begin.
    std::chrono::steady_clock::time_point m_nextMenuFrame{};
    // The music's sound source and sound data ids (0: none made).
    int m_musicSource = 0;
    int m_musicData = 0;
    // The pause between two pieces of the menu music.
    RealTimer m_musicTimer{2000};
    // Which piece of the music rotation plays next (0 or 1).
    int m_musicToggle = 0;
    // The timed effects' alarms (EffectAlarm).
    GameTimer m_effectTimer{this, &Game::EffectAlarm};
    // The host's two-second station update alarm (PeriodicAlarm).
    GameTimer m_periodicTimer{this, &Game::PeriodicAlarm};
    // The boost trail and the stunned stars (owned by the renderer).
    Render::ParticleGenerator* m_boostParticles = nullptr;
    Render::ParticleGenerator* m_starParticles = nullptr;
    // The camera the frame is drawn from.
    GameCamera m_camera;
    // Whether the running match is a Quick Match (its end goes back to the
    // main menu, not the lobby).
    bool m_fromDemoPage = false;
    // The game as the front end sees it, made on first use.
    std::unique_ptr<FrontEnd::FrontEndGamePort> m_frontEndView;
    // The game as the profiles see it. A member, so it lives exactly as
    // long as the game and is still there when the destructor takes it out
    // of the profiles.
    std::unique_ptr<Profiles::ProfileGamePort> m_profileView;

    // == GameStates.cpp's data
    // The thread that reads the level while the loading page shows.
    LoadingThread m_loadingThread;
    // When the running match started (game time, ms).
    int m_matchStartTime = 0;
    // Whole seconds since the match started on this machine (the HUD's time
    // box), written every match frame.
    int m_timeLeft = 0;
    // Whether the running match has a winner (its end is showing).
    bool m_roundWon = false;
    // When a player last gave input (game time, ms); the demo camera
    // switches after a quiet spell.
    int m_lastInputTime = 0;
    // When the menu camera last moved (game time, ms).
    int m_menuCameraTime = 0;
    // How many times the demo camera switched players.
    int m_cameraSwitches = 0;
    // Whether the player asked to quit the program.
    bool m_quitRequested = false;

    // == GameMatch.cpp's data
    // Whether the countdown still has to be set up on its next frame.
    bool m_countdownSetup = true;
    // When the current countdown, match end or menu effect began (game time, ms).
    int m_stateTime = 0;
    // Whether the countdown is skipped (the option word).
    bool m_skipCountdown = false;
    // The drop box of the running match (owned; null outside a match).
    Station* m_dropBox = nullptr;
    // What the lobby would have read while this machine played a match (a
    // row announced, a player ready, a character changed, a player gone from
    // the game, the item count, the host's start): the lobby reads nothing
    // then, so it is kept here and handed to the lobby when the match ends.
    std::list<network::NetworkMessage> m_heldLobbyMessages;

    // == GameOptions.cpp's data
    // Whether the debug option word was given.
    bool m_debug = false;

    // == GamePause.cpp's data
    // Whether the running match is paused.
    bool m_paused = false;

    // == GameServices.cpp's data
    // The controls as signals the input bindings fire, in control order,
    // then chat.
    GUI::ZBSignal<float> m_moveForwardSignal;
    GUI::ZBSignal<float> m_moveLeftSignal;
    GUI::ZBSignal<float> m_moveRightSignal;
    GUI::ZBSignal<float> m_moveBackwardSignal;
    GUI::ZBSignal<float> m_searchSignal;
    GUI::ZBSignal<float> m_gagSignal;
    GUI::ZBSignal<float> m_boostSignal;
    GUI::ZBSignal<float> m_chatSignal;
    GUI::ZBSignal<float> m_rotateRightSignal;
    GUI::ZBSignal<float> m_rotateLeftSignal;
    // The local player's controls read from the signals above (declared
    // after them, so it goes first).
    std::unique_ptr<SignalControlSource> m_controlSource;

    // == GameRoles.cpp's data
    // The game as the computer players see it.
    std::unique_ptr<AIGamePort> m_aiView;
    // The computer players of this machine.
    c_AIMODULE m_aiModule;
    // The role table: what the host, client or solo role does at each step
    // (null outside a match).
    StateFunction m_roleInitializations = nullptr;
    StateFunction m_roleCountDone = nullptr;
    void (*m_aiUpdate)(c_AIMODULE*) = nullptr;
    StateFunction m_roleMakeCorrections = nullptr;
    StateFunction m_roleGetAllInput = nullptr;
    StateFunction m_roleUpdatePlayerData = nullptr;
    StateFunction m_roleHandleGameMessages = nullptr;
    StateFunction m_roleSendInfo = nullptr;
    StateFunction m_rolePause = nullptr;
    // What the network link sends at the end of the frame and empties.
    std::list<network::NetworkMessage> m_outgoingMessages;
    // This machine's slot: 0 on the host and in a solo game.
    int m_networkSlot = 0;
    // Whether this machine shows the followed player's list page.
    bool m_listPageShown = false;
    // Items on each player's list.
    int m_listSize = 12;
    // Items still to be found until the next one found is gold (-1 or 0: none).
    int m_goldCountdown = -1;
    // When the players last moved, ticked and were sent (game time, ms).
    int m_lastMoveTime = 0;
    int m_lastTickTime = 0;
    int m_lastSendTime = 0;
    // Player updates sent per second.
    int m_networkUpdateRate = 60;
    // The level's start spots in the order players take them.
    std::vector<int> m_startOrder;
    // Players who left the running match (a quit, or a link that closed):
    // hidden, standing still, no target of any gag, trap or trick, unseen by
    // the computer players, neither steered nor sent any more. They stay in
    // m_players until the match ends, so the leader board and the results
    // still show what they did (marked as gone).
    std::set<int> m_leftPlayers;

    // == GamePlayers.cpp's data
    // The players of the match by id (owned).
    std::map<int, BasicPlayer*> m_players;
    // The id of this machine's own player.
    int m_localPlayerId = 0;
    // The next entry of m_startOrder a new player takes.
    int m_nextStart = 0;
    // The players the next match makes (character, name, kind).
    std::list<PlayerOption> m_playerOptions;
    // The character meshes by path, with the players now using each. A mesh
    // stays loaded after its last player goes: the next match takes it as it is.
    std::map<std::string, ResourceTrack> m_resourceTracks;
    // The character meshes LoadCharacterMeshAhead has tried, read or not.
    std::set<std::string> m_meshesTriedAhead;

    // == GameSearch.cpp's data
    // The key sequence each searching player is typing, by player id.
    std::map<int, SearchSequenceData> m_searchSequences;

    // == GameStations.cpp's data
    // The level of the match.
    Level m_level;
    // The item stations: the hot spot each stands on, the station (owned)
    // and its height.
    std::vector<int> m_stationSpots;
    std::vector<Station*> m_stations;
    std::vector<double> m_stationSpotHeights;
    // The trick-or-treat doors: hot spot, door (owned) and height.
    std::vector<int> m_doorSpots;
    std::vector<Station*> m_doors;
    std::vector<double> m_doorSpotHeights;
    // The gag stations: hot spot, station (owned) and height.
    std::vector<int> m_gagStationSpots;
    std::vector<GagStation*> m_gagStations;
    std::vector<double> m_gagStationSpotHeights;

    // == GameEvents.cpp's data
    // The inbound event and network messages of the frame, filled by the
    // network link.
    std::list<GameMessage> m_gameMessages;
    std::list<network::NetworkMessage> m_networkMessages;
    // Input packages of the clients held back by the host's last frame,
    // taken first in its next (ServerNetworkMessages).
    std::list<network::NetworkMessage> m_inputForNextFrame;
    // Where the event steps hand their network messages. Empty: the
    // networker's outgoing list (tests record them here instead).
    std::function<void(network::NetworkMessage const&)> m_sendMessage;
    // The fireworks of the menus and of a match won over the drop box (owned
    // by the renderer).
    Render::ParticleGenerator* m_menuParticles = nullptr;
    // The id of the match's winner (-1: none yet).
    int m_winnerId = -1;

    // == GameTricks.cpp's data
    // The id of the player the camera follows.
    unsigned char m_followedPlayerId = 0;

    // == GameGags.cpp's data
    // The gags' particle pictures and generators.
    GagEffects m_gagEffects;
    // Each player's counts for the results (tricks, gags, searches, items), by id.
    std::map<int, InGamePlayerStats> m_playerStats;
    // The planted whoopie cushions (owned).
    std::vector<Station*> m_whoopieStations;

private:
    // == Game.cpp: life, start-up, the frame, music, raw input, clean-up
    bool ShowSplashAhead(char const* frontEnd, char const* splashPage);
    void MakeParticlesAndMenuCamera();
    void DeleteMatchObjects();
    void UpdateMusic();
    void PlaceListener();
    void PlayEffectAt(char const* name, int playerId);

    // == GameMatch.cpp: the countdown, the wait for the start and the end of a match
    // The end of a match from any of its states, the start wait included.
    void EndMatch();
    void DeletePlayers();
    // The records of the last match, set back at the next one's set-up.
    void ForgetLastMatch();
    // Keeps this frame's arrivals the lobby must read (ForTheLobby), each
    // once; hands them to the lobby, ahead of the list, when the match ends.
    void HoldLobbyMessages();
    void ReturnLobbyMessages();
    static bool SameMessage(network::NetworkMessage const& a, network::NetworkMessage const& b);

    // == GameRoles.cpp: the three roles (host, client, solo) and the role table they fill
    void FollowListPage(BasicPlayer* player);
    void EffectTick(BasicPlayer* player);
    // One player's controls of this frame, the last frame's kept beside them.
    void ReadPlayerControls(BasicPlayer* player);
    // The same without clearing the player's move: what the countdown reads.
    void ReadControls(BasicPlayer* player);
    void RouteNetworkMessage(network::NetworkMessage const& message);

    // == GameSearch.cpp: the search and its key sequence
    // One player's search press; false when a drop-off ended the pass.
    bool ServerSearchRules(int id, BasicPlayer* player);
    void ResetSearch(int id);
    void ServerSearchResult(int id, int result, std::vector<char>* keys);
    void ClientSearchSequenceSet(GameMessage& message);
    void ClientSearchResult(GameMessage const& message);

    // == GameStations.cpp: placing, moving and updating the stations
    double SpotHeight(std::vector<double> const& heights, int spot,
                      math::vector<double, 2> const& at) const;
    // A player-input message of the host: a remote player's package and anyone's position.
    void ApplyPlayerInput(network::NetworkMessage const& message);
    void ClientStationMoved(GameMessage const& message);

    // == GameEvents.cpp: the event steps and a match's network messages
    void QueueForClients(GameMessage const& message);
    void RoundWonBurst();
    // A client's mirror of one host event: ClientGameMessage hands each kind
    // to the handler of the feature it belongs to.
    void ClientGameMessage(GameMessage& message);
    void ClientRoundWon(GameMessage const& message);
    void ClientBoostRanOut(GameMessage const& message);
    // The host's third pass of its event step: quits and input packages.
    void ServerNetworkMessages();
    void ClientNetworkMessages();
    // Lets player `id` leave the running match; true the first time.
    bool LetPlayerGo(int id);
    // A player-quit message of the countdown, the start wait or the match:
    // this machine's own quit (and on a client the host's) ends the match,
    // another player's lets that player go; the `host` tells its clients of
    // a player whose link closed. True when it ended the match; the host's
    // quit from its pause page (addressed to everyone) is the match's alone,
    // any other host's quit that ended it stays for the lobby.
    bool TakePlayerQuit(network::NetworkMessage const& message, bool host);
    // The input packages one host frame has taken, by player: the action
    // bits they pressed, and the players whose later input waits for the
    // next frame.
    struct FrameInput
    {
        std::map<int, unsigned> pressed;
        std::set<int> waiting;
    };
    // The host's part of a client's input package: its own player only,
    // never its position. False when the package releases an action that a
    // package of this frame pressed: it waits for the next frame then.
    bool TakeClientInput(network::NetworkMessage const& message, FrameInput& frame);
    // A player no gag, trap or trick reaches: none, immune, or gone.
    bool OutOfReach(int id, BasicPlayer const* player) const;
    void CorrectPosition(BasicPlayer& player, InputPackage const& package);
    BasicPlayer* FindPlayer(int id) const;

    // == GameTricks.cpp: tricks, treats and the timed effects
    void Knock(int id, BasicPlayer* player, std::size_t door);
    void ClientTrickPlayed(GameMessage const& message);
    void ClientTreatGiven(GameMessage const& message);
    void ClientEffectEnded(GameMessage const& message);
    void TurnToDoor(BasicPlayer& player, int doorSpot);
    void StartTimedEffect(GameMessage& message, int duration);

    // == GameGags.cpp: gags and planted cushions
    void UpdateGagReach(int id, BasicPlayer* player);
    void PickUpGag(int id, BasicPlayer* player, std::size_t station);
    void ClientGagEvent(GameMessage& message);
    void ClientCushionEvent(GameMessage const& message);
    void ClientGagPickedUp(GameMessage const& message);
    // The throw of `id`'s gag once its wind-up is over; `value` is the coal,
    // snake or scramble number the event carries behind the victims.
    void LandGag(int id, BasicPlayer* p, GameMessage& m, int value);
    // A whoopie cushion of `owner` planted where `thrower` stands, disguised
    // in a random station colour (one draw).
    void PlantCushion(int owner, BasicPlayer const& thrower);

    // == GameItems.cpp: collecting, delivering and exchanging items
    void DropOff(int id, BasicPlayer* player);
    void Collect(int id, BasicPlayer* player, std::size_t station);
    void ClientLastItemCollected(GameMessage const& message);
    void ClientItemCollected(GameMessage const& message);
    void ClientItemsDelivered(GameMessage const& message);
    void ClientInventoriesExchanged(GameMessage const& message);
    // The exchange trick's hand-round of inventories and gags.
    void ExchangeInventories(int knocker);
};
