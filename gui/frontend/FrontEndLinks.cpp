// The installed game and network links of the front end.
#include "gui/frontend/GameLink.h"
#include "gui/frontend/NetLink.h"

#include "network/NetworkBase.h"

namespace FrontEnd
{

namespace
{

// Only the pointer is stored, so the game has to stay alive until another link or null replaces
// it.
GameLink* s_game = nullptr;

// Asks for Networker::Instance() on each call and keeps no reference, so building the static
// object below touches no networker.
class NetworkerLink : public NetLink
{
public:
    void SendMessage(network::NetworkMessage const& msg) override
    {
        network::Networker::Instance().SendMessage(msg);
    }
    void FlushMessages() override { network::Networker::Instance().FlushMessages(); }
    int ID() const override { return network::Networker::Instance().ID(); }
    unsigned short UDPPort() const override { return network::Networker::Instance().UDPPort(); }
    void AllowConnection(int slot) override
    {
        network::Networker::Instance().AllowConnection(slot);
    }
    void RemoveConnection(int slot) override
    {
        network::Networker::Instance().RemoveConnection(slot);
    }
    void ShutDown() override { network::Networker::Instance().ShutDown(); }
    void HostPort(unsigned short port) override { network::Networker::Instance().HostPort(port); }
    void ClientPort(unsigned short port) override
    {
        network::Networker::Instance().ClientPort(port);
    }
    void UDPPort(unsigned short port) override { network::Networker::Instance().UDPPort(port); }
    void HostIP(char const* name) override { network::Networker::Instance().HostIP(name); }
    void AttemptConnection() override { network::Networker::Instance().AttemptConnection(); }
};

NetworkerLink s_networker;
// Null stands for s_networker, so Net() answers a usable link before SetNetLink has run.
NetLink* s_net = nullptr;

} // namespace

// Unlike Net(), this has no default to fall back on: the answer is null until a game is set.
GameLink* GetGameLink()
{
    return s_game;
}

void SetGameLink(GameLink* game)
{
    s_game = game;
}

// The choice is made at each call; a reference kept across SetNetLink still names the earlier
// link.
NetLink& Net()
{
    return s_net ? *s_net : s_networker;
}

void SetNetLink(NetLink* link)
{
    s_net = link;
}

} // namespace FrontEnd

#include "gui/frontend/ProfileLink.h"
#include "profiles/ProfileManager.h"

namespace FrontEnd
{

namespace
{
cProfileManager* s_profiles = nullptr;
}

// GetProfileManager is called only while no manager is set here, and then on every call.
cProfileManager* Profiles()
{
    return s_profiles ? s_profiles : cProfileManager::GetProfileManager();
}

// Null goes back to GetProfileManager's answer; the manager replaced is not deleted.
void SetProfiles(cProfileManager* manager)
{
    s_profiles = manager;
}

} // namespace FrontEnd
