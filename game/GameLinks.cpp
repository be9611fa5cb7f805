// The installed links of the game object and the null links answered while
// none is installed.
#include "game/GameLinks.h"

#include "platform/InstalledSlot.h"

namespace GameLinks
{

namespace
{

// Null objects for four subsystems, and the static Install and Installed pairs that hand over to
// utility::InstalledSlot. Both halves of a pair name the same abstract link and null type, so they
// reach the same slot, while the four links stay independent of each other. Callers get a
// reference and call straight through it; the null answers describe an absent subsystem.
struct NullSound : Sound
{
    bool Available() override { return false; }
    void PlayMusic(std::string const&, bool) override {}
    void RestartMusic(std::string const&) override {}
    void StopMusic() override {}
    // Silence counts as stopped, so code that waits for the music to end is not held up without
    // sound.
    bool MusicStopped() override { return true; }
    bool UpdateStreams() override { return false; }
    void PlayEffect(std::string const&, float, float, float) override {}
    void PlaceListener(float const*, float const*, float const*) override {}
    void Shutdown() override {}
};

struct NullNetwork : Network
{
    // The queues and the callback are dropped unused, so nothing is put into either queue from
    // here.
    void Create(std::list<GameMessage>*, std::list<GameNetworkMessage>*,
                void (*)(network::UpdateMessage const&)) override
    {
    }
    void UpdateNetwork() override {}
    void ShutDown() override {}
    bool Running() override { return false; }
    // 0 is also the host's sender slot in messages, so this answer alone does not show that the
    // network is absent; Running() does.
    int ID() override { return 0; }
    void SendMessage(GameNetworkMessage const&) override {}
};

struct NullHud : Hud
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

struct NullFrontEnd : FrontEnd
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

void Sound::Install(Sound* link)
{
    utility::InstalledSlot<Sound, NullSound>::Install(link);
}

Sound& Sound::Installed()
{
    return utility::InstalledSlot<Sound, NullSound>::Installed();
}

void Network::Install(Network* link)
{
    utility::InstalledSlot<Network, NullNetwork>::Install(link);
}

Network& Network::Installed()
{
    return utility::InstalledSlot<Network, NullNetwork>::Installed();
}

void Hud::Install(Hud* link)
{
    utility::InstalledSlot<Hud, NullHud>::Install(link);
}

Hud& Hud::Installed()
{
    return utility::InstalledSlot<Hud, NullHud>::Installed();
}

void FrontEnd::Install(FrontEnd* link)
{
    utility::InstalledSlot<FrontEnd, NullFrontEnd>::Install(link);
}

FrontEnd& FrontEnd::Installed()
{
    return utility::InstalledSlot<FrontEnd, NullFrontEnd>::Installed();
}

} // namespace GameLinks
