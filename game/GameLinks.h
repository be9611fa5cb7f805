// GameLinks: the game object's narrow doors to the subsystems it drives but
// does not own the code of: sound, the network, the in-game HUD, the front
// end with its lobby.
//
// Each link is a small abstract class; the game holds one pointer per link
// in Game::m_links, not owned. A null link means the subsystem is absent
// and every step that would use it is skipped, so the game starts, runs
// its menus and ends cleanly without it (exactly as a missing sound device
// makes the game run silent). The program installs its links before
// Game::GameInitialize; tests install recorders. Main thread only.
#pragma once

#include "game/model/GameMessage.h"
#include "network/NetworkMessage.h"

#include <list>
#include <string>

class BasicPlayer;
class Game;
class c_AIMODULE;

// A message between the copies of a match as the game reads it from its
// inbound queue: type, sender slot (the host is 0), receiver slot and the
// payload in mData.
using GameNetworkMessage = network::NetworkMessage;

namespace GameLinks
{

// Music and sound effects. Available() is false without a sound device;
// the game then plays nothing and reports the missing sound once a frame.
class Sound
{
public:
    virtual ~Sound() {}
    virtual bool Available() = 0;
    // Loads `file` into the music source and plays it.
    virtual void PlayMusic(std::string const& file, bool looping) = 0;
    // Stops the music source and clears its looping.
    virtual void StopMusic() = 0;
    virtual bool MusicStopped() = 0;
    // A named effect of the effect table, once, at (x, y, z) with y up.
    virtual void PlayEffect(std::string const& name, float x, float y, float z) = 0;
    // The listener and the music source at the camera.
    virtual void PlaceListener(float const eye[3], float const forward[3], float const up[3]) = 0;
    virtual void Shutdown() = 0;
};

// The network layer: created at start-up with the game's two inbound
// queues, polled at the end of every frame.
class Network
{
public:
    virtual ~Network() {}
    virtual void Create(std::list<GameMessage>* gameMessages,
                        std::list<GameNetworkMessage>* networkMessages) = 0;
    virtual void UpdateNetwork() = 0;
    virtual void ShutDown() = 0;
};

// The in-game display.
class Hud
{
public:
    virtual ~Hud() {}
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
class FrontEnd
{
public:
    virtual ~FrontEnd() {}
    virtual void CreateLobby() = 0;
    virtual void UpdateLobby() = 0;
    virtual void FreeLobbyPage() = 0;
    virtual void RestoreLastState() = 0;
    virtual void SetPlayerLimit(int limit) = 0;
    virtual void UpdateStatsPage() = 0;
    virtual void UpdatePausePage() = 0;
    virtual void DestroyLobby() = 0;
};

} // namespace GameLinks
