// The installed links of the game object and the null links answered while
// none is installed.
#include "game/GameLinks.h"

namespace GameLinks
{

namespace
{

struct NullSound : Sound
{
    bool Available() override { return false; }
    void PlayMusic(std::string const&, bool) override {}
    void StopMusic() override {}
    bool MusicStopped() override { return true; }
    bool UpdateStreams() override { return false; }
    void PlayEffect(std::string const&, float, float, float) override {}
    void PlaceListener(float const*, float const*, float const*) override {}
    void Shutdown() override {}
};

struct NullNetwork : Network
{
    void Create(std::list<GameMessage>*, std::list<GameNetworkMessage>*) override {}
    void UpdateNetwork() override {}
    void ShutDown() override {}
    bool Running() override { return false; }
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

template <class Link, class Null> Link*& Slot()
{
    static Link* installed = nullptr;
    return installed;
}

template <class Link, class Null> Link& InstalledOr()
{
    static Null none;
    Link* const link = Slot<Link, Null>();
    return link ? *link : none;
}

} // namespace

void Sound::Install(Sound* link)
{
    Slot<Sound, NullSound>() = link;
}

Sound& Sound::Installed()
{
    return InstalledOr<Sound, NullSound>();
}

void Network::Install(Network* link)
{
    Slot<Network, NullNetwork>() = link;
}

Network& Network::Installed()
{
    return InstalledOr<Network, NullNetwork>();
}

void Hud::Install(Hud* link)
{
    Slot<Hud, NullHud>() = link;
}

Hud& Hud::Installed()
{
    return InstalledOr<Hud, NullHud>();
}

void FrontEnd::Install(FrontEnd* link)
{
    Slot<FrontEnd, NullFrontEnd>() = link;
}

FrontEnd& FrontEnd::Installed()
{
    return InstalledOr<FrontEnd, NullFrontEnd>();
}

} // namespace GameLinks
