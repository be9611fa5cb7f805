// The installed links of the game object and the null links answered while
// none is installed.
#include "game/GamePorts.h"

#include "platform/InstalledSlot.h"

namespace GamePorts
{

namespace
{

struct NullSound : SoundPort
{
    bool Available() override { return false; }
    void PlayMusic(std::string const&, bool) override {}
    void RestartMusic(std::string const&) override {}
    void StopMusic() override {}
    bool MusicStopped() override { return true; }
    bool UpdateStreams() override { return false; }
    void PlayEffect(std::string const&, float, float, float) override {}
    void PlaceListener(float const*, float const*, float const*) override {}
    void Shutdown() override {}
};

struct NullNetwork : NetworkPort
{
    void Create(std::list<GameMessage>*, std::list<GameNetworkMessage>*,
                void (*)(network::UpdateMessage const&)) override
    {
    }
    void UpdateNetwork() override {}
    void ShutDown() override {}
    bool Running() override { return false; }
    int ID() override { return 0; }
    void SendMessage(GameNetworkMessage const&) override {}
};

struct NullHud : HudPort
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

struct NullFrontEnd : FrontEndPort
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

void SoundPort::Install(SoundPort* link)
{
    utility::InstalledSlot<SoundPort, NullSound>::Install(link);
}

SoundPort& SoundPort::Installed()
{
    return utility::InstalledSlot<SoundPort, NullSound>::Installed();
}

void NetworkPort::Install(NetworkPort* link)
{
    utility::InstalledSlot<NetworkPort, NullNetwork>::Install(link);
}

NetworkPort& NetworkPort::Installed()
{
    return utility::InstalledSlot<NetworkPort, NullNetwork>::Installed();
}

void HudPort::Install(HudPort* link)
{
    utility::InstalledSlot<HudPort, NullHud>::Install(link);
}

HudPort& HudPort::Installed()
{
    return utility::InstalledSlot<HudPort, NullHud>::Installed();
}

void FrontEndPort::Install(FrontEndPort* link)
{
    utility::InstalledSlot<FrontEndPort, NullFrontEnd>::Install(link);
}

FrontEndPort& FrontEndPort::Installed()
{
    return utility::InstalledSlot<FrontEndPort, NullFrontEnd>::Installed();
}

} // namespace GamePorts
