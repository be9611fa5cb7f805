// The game object's doors to the subsystems it drives: sound,
// the network, the in-game HUD, the front end with its lobby.
//
// Each port is a small abstract class with a static Install / Installed
// pair. Install(link) makes `link` the one in use (not owned); Install(nullptr)
// takes it out again. Installed() never fails: while nothing is installed it
// answers a null object that does nothing (no sound is available, no network
// runs), so the game starts, runs its menus and ends cleanly without the
// subsystem and never tests for one. The program installs its adapters
// (game/links/ProgramLinks.h) before Game::GameInitialize; tests install
// recorders and take them out before they go. Main thread only.
#pragma once

#include "game/model/GameMessage.h"
#include "network/NetworkMessage.h"

#include <list>
#include <string>

class BasicPlayer;
class Game;
class c_AIMODULE;

namespace network
{
struct UpdateMessage;
}

// Music and sound effects. Available() is false without a sound device;
// the game then plays nothing.
class GameSoundPort
{
public:
    static void Install(GameSoundPort* link);
    static GameSoundPort& Installed();

    virtual ~GameSoundPort() {}
    virtual bool Available() = 0;
    // Makes the music's source and sound data and keeps their ids in
    // `source` and `data` (the game's own members), which every later music
    // call then works on; without a device both are left as they are.
    virtual void MakeMusic(int& /*source*/, int& /*data*/) {}
    // Loads `file` into the music source and plays it.
    virtual void PlayMusic(std::string const& file, bool looping) = 0;
    // Stops the music source, loads `file` into it and plays it; the source
    // keeps the looping setting it has.
    virtual void RestartMusic(std::string const& file) = 0;
    // Decodes `file` ahead, so that a later PlayMusic of it starts without
    // decoding anything in its frame.
    virtual void PrepareMusic(std::string const& /*file*/) {}
    // Starts decoding `file` apart from the calling thread, so that a later
    // PrepareMusic of it has only the decoded samples to hand over.
    virtual void PrepareMusicAhead(std::string const& /*file*/) {}
    // Makes what playing effects needs ahead, so the first effect of a match
    // builds nothing in its frame.
    virtual void PrepareEffects() {}
    // Stops the music source and clears its looping.
    virtual void StopMusic() = 0;
    virtual bool MusicStopped() = 0;
    // The frame's step of the streamed music: false when there is no sound
    // device (said once on stderr, and again only after a device has come
    // and gone).
    virtual bool UpdateStreams() = 0;
    // A named effect of the effect table, once, at (x, y, z) with y up.
    virtual void PlayEffect(std::string const& name, float x, float y, float z) = 0;
    // The listener and the music source at the camera.
    virtual void PlaceListener(float const eye[3], float const forward[3], float const up[3]) = 0;
    virtual void Shutdown() = 0;
};

// The network layer: created at start-up with the game's two inbound
// queues and the game's update callback, which the network keeps without
// calling it; polled at the end of every frame. While Running() is false there
// is no network to send through and ID() means nothing.
class GameNetworkPort
{
public:
    static void Install(GameNetworkPort* link);
    static GameNetworkPort& Installed();

    virtual ~GameNetworkPort() {}
    virtual void Create(std::list<GameMessage>* gameMessages,
                        std::list<network::NetworkMessage>* networkMessages,
                        void (*callback)(network::UpdateMessage const&)) = 0;
    virtual void UpdateNetwork() = 0;
    virtual void ShutDown() = 0;
    // Whether a network exists; the game sends through it only then.
    virtual bool Running() = 0;
    // This machine's slot on the network (the host is 0).
    virtual int ID() = 0;
    // Queues `message` for its receiver; a message for everyone (-2) comes
    // back to this machine's inbound list as well. It goes out from this
    // machine's slot, but on the host a message whose sender names another
    // slot goes out in that client's name: the host's word of the client
    // (its quit when its link has closed).
    virtual void SendMessage(network::NetworkMessage const& message) = 0;
    // Told every frame whether a match counts down or runs: the host then
    // refuses joiners with the reason of a game in progress.
    virtual void RefuseJoinsForTheMatch(bool) {}
};

// The in-game display.
class GameHUDPort
{
public:
    static void Install(GameHUDPort* link);
    static GameHUDPort& Installed();

    virtual ~GameHUDPort() {}
    virtual void Update(int time, bool force) = 0;
    virtual void ShowExtraHUD(bool show) = 0;
    virtual void ShowLeaderBoard(bool show) = 0;
    virtual void ShowPlarkListPage(bool show) = 0;
    virtual void SetPlayer(BasicPlayer* player, int id, bool refresh) = 0;
    virtual void AddPressAnyKey() = 0;
    virtual void SetMiniMap(std::string const& picture, double width, double depth) = 0;
    virtual void SetupLeaderBoard() = 0;
    // Deletes the HUD; the next use makes a new one.
    virtual void Delete() = 0;
};

// The front end: the lobby and the pages it fills.
class GameFrontEndPort
{
public:
    static void Install(GameFrontEndPort* link);
    static GameFrontEndPort& Installed();

    virtual ~GameFrontEndPort() {}
    virtual void CreateLobby() = 0;
    virtual void UpdateLobby() = 0;
    virtual void FreeLobbyPage() = 0;
    virtual void RestoreLastState() = 0;
    virtual void SetPlayerLimit(int limit) = 0;
    virtual void UpdateStatsPage() = 0;
    virtual void UpdatePausePage() = 0;
    virtual void DestroyLobby() = 0;
};
