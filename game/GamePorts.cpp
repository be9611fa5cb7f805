// The installed links of the game object and the null links answered while
// none is installed.
#include "game/GamePorts.h"

#include "platform/InstalledSlot.h"

namespace
{

// Connects the game to sound, network, HUD and front end through one slot per port, and supplies
// the do-nothing object each slot falls back on. Each Install and Installed pair forwards to an
// InstalledSlot named by the port and its null type, so both functions must name the same two
// types to reach the same slot. The null answers steer callers onto their path without a
// subsystem: Game::RouteNetworkMessage, for one, sees Running() false and queues the message
// itself.
struct NullSound : GameSoundPort
{
    bool Available() override { return false; }
    void PlayMusic(std::string const&, bool) override {}
    void RestartMusic(std::string const&) override {}
    void StopMusic() override {}
    // True, so that code waiting for the music to end is not held up when there is no sound.
    bool MusicStopped() override { return true; }
    bool UpdateStreams() override { return false; }
    void PlayEffect(std::string const&, float, float, float) override {}
    void PlaceListener(float const*, float const*, float const*) override {}
    void Shutdown() override {}
};

struct NullNetwork : GameNetworkPort
{
    void Create(std::list<GameMessage>*, std::list<network::NetworkMessage>*,
                void (*)(network::UpdateMessage const&)) override
    {
    }
    void UpdateNetwork() override {}
    void ShutDown() override {}
    bool Running() override { return false; }
    // 0 is also the host's slot, so it says nothing by itself. Game::SendNetworkMessage asks
    // Running() first and uses m_networkSlot when that is false.
    int ID() override { return 0; }
    // Drops the message; RouteNetworkMessage gets here only after Running() has answered true.
    void SendMessage(network::NetworkMessage const&) override {}
};

struct NullHud : GameHUDPort
{
    void Update(int, bool) override {}
    void ShowExtraHUD(bool) override {}
    void ShowLeaderBoard(bool) override {}
    void ShowPlarkListPage(bool) override {}
    void SetPlayer(BasicPlayer*, int, bool) override {}
    void AddPressAnyKey() override {}
    void SetMiniMap(std::string const&, double, double) override {}
    void SetupLeaderBoard() override {}
    void Delete() override {}
};

struct NullFrontEnd : GameFrontEndPort
{
    void CreateLobby() override {}
    void UpdateLobby() override {}
    void FreeLobbyPage() override {}
    void RestoreLastState() override {}
    void SetPlayerLimit(int) override {}
    void UpdateStatsPage() override {}
    void UpdatePausePage() override {}
    void DestroyLobby() override {}
};

} // namespace

void GameSoundPort::Install(GameSoundPort* link)
{
    utility::InstalledSlot<GameSoundPort, NullSound>::Install(link);
}

GameSoundPort& GameSoundPort::Installed()
{
    return utility::InstalledSlot<GameSoundPort, NullSound>::Installed();
}

void GameNetworkPort::Install(GameNetworkPort* link)
{
    utility::InstalledSlot<GameNetworkPort, NullNetwork>::Install(link);
}

GameNetworkPort& GameNetworkPort::Installed()
{
    return utility::InstalledSlot<GameNetworkPort, NullNetwork>::Installed();
}

void GameHUDPort::Install(GameHUDPort* link)
{
    utility::InstalledSlot<GameHUDPort, NullHud>::Install(link);
}

GameHUDPort& GameHUDPort::Installed()
{
    return utility::InstalledSlot<GameHUDPort, NullHud>::Installed();
}

void GameFrontEndPort::Install(GameFrontEndPort* link)
{
    utility::InstalledSlot<GameFrontEndPort, NullFrontEnd>::Install(link);
}

GameFrontEndPort& GameFrontEndPort::Installed()
{
    return utility::InstalledSlot<GameFrontEndPort, NullFrontEnd>::Installed();
}
