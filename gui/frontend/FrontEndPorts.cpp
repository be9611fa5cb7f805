// The installed game, network and profile links of the front end, and the
// links answered while none is installed.
#include "gui/frontend/FrontEndGamePort.h"

#include "platform/InstalledSlot.h"
#include "gui/frontend/FrontEndNetworkPort.h"

#include "network/NetworkBase.h"

namespace FrontEnd
{

namespace
{

// WinnerId and HasLeft are not overridden, because the base class already answers -1 and false.
class NullGame : public FrontEndGamePort
{
public:
    void SetupServerGame() override {}
    void SetupClientGame() override {}
    void SetupSoloGame() override {}
    void SetPorchlarkListSize(int) override {}
    int PorchlarkListSize() const override { return 10; }
    void AddPlayerOption(PlayerOption const&) override {}
    void EnterCountdownState() override {}
    std::list<network::NetworkMessage>& NetworkMessages() override
    {
        // The caller gets a list it may change, so anything put in since the last call is dropped
        // here to keep the answer empty. The same list is returned each time, so iterators from an
        // earlier call do not survive this one.
        m_messages.clear();
        return m_messages;
    }
    int LocalPlayerId() const override { return -1; }
    int NumPlayerStats() const override { return 0; }
    // Nothing is stored for the id, so NumPlayerStats stays at 0 however many ids are asked for.
    InGamePlayerStats PlayerStats(int) override { return InGamePlayerStats(); }
    std::vector<std::pair<int, std::string>> Players() const override { return {}; }
    std::string LocalPlayerName() const override { return std::string(); }
    void TogglePauseOfTheGame() override {}
    int CurrentState() const override { return 0; }
    bool DemoFlag() const override { return false; }
    void SetDemoFlag(bool) override {}
    std::string MenuPageName() const override { return "Main"; }
    void RestartThemeMusic() override {}
    void GameCleanup() override {}

private:
    std::list<network::NetworkMessage> m_messages;
};

// Mostly plain forwarding; the work it adds is turning two of the networker's exceptions into the
// port's own types, so that callers need not include the network's header to catch them.
class NetworkerAdapter : public FrontEndNetworkPort
{
public:
    void SendMessage(network::NetworkMessage const& msg) override
    {
        network::Networker::Instance().SendMessage(msg);
    }
    void FlushMessages() override { network::Networker::Instance().FlushMessages(); }
    int ID() const override { return network::Networker::Instance().ID(); }
    unsigned short UDPPort() const override
    {
        // Only this getter translates SetUpFailure. The setter of the same name forwards without a
        // try block, so whatever the networker throws there reaches the caller unchanged.
        try
        {
            return network::Networker::Instance().UDPPort();
        }
        catch (network::Networker::SetUpFailure const&)
        {
            throw NoUDPPort();
        }
    }
    void AllowConnection(int slot) override
    {
        // The networker is looked up inside the lambda, so that call too runs within the try block
        // of RefusingBadSlots.
        RefusingBadSlots([slot] { network::Networker::Instance().AllowConnection(slot); });
    }
    void RemoveConnection(int slot) override
    {
        RefusingBadSlots([slot] { network::Networker::Instance().RemoveConnection(slot); });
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

private:
    // The networker's refusal of a slot, told in the front end's terms.
    template <class Call> static void RefusingBadSlots(Call call)
    {
        // Catches BadSlotIndex alone; any other exception from the call passes through as it is. A
        // SlotRefused does not say which slot was meant, so the caller has to know it from its own
        // argument.
        try
        {
            call();
        }
        catch (network::Networker::BadSlotIndex const&)
        {
            throw SlotRefused();
        }
    }
};

using GameSlot = utility::InstalledSlot<FrontEndGamePort, NullGame>;
using NetSlot = utility::InstalledSlot<FrontEndNetworkPort, NetworkerAdapter>;

} // namespace

void FrontEndGamePort::Install(FrontEndGamePort* game)
{
    GameSlot::Install(game);
}

// The answer is a reference, so callers need no null test, but they also cannot tell from it
// whether a real game or the null game is behind it.
FrontEndGamePort& FrontEndGamePort::Installed()
{
    return GameSlot::Installed();
}

void FrontEndNetworkPort::Install(FrontEndNetworkPort* link)
{
    NetSlot::Install(link);
}

FrontEndNetworkPort& FrontEndNetworkPort::Installed()
{
    return NetSlot::Installed();
}

} // namespace FrontEnd

#include "gui/frontend/ProfileSlot.h"
#include "profiles/ProfileManager.h"

namespace FrontEnd
{

namespace
{
using ManagerSlot = utility::InstalledSlot<cProfileManager>;
}

// Takes a pointer while Installed() answers a reference: null is a valid argument here and brings
// GetProfileManager's manager back into use.
void ProfileSlot::Install(cProfileManager* manager)
{
    ManagerSlot::Install(manager);
}

cProfileManager& ProfileSlot::Installed()
{
    // This slot type names no default class, so Get can answer null. GetProfileManager is asked
    // only in that case; an installed manager keeps it from being called here.
    cProfileManager* const manager = ManagerSlot::Get();
    return manager ? *manager : *cProfileManager::GetProfileManager();
}

} // namespace FrontEnd
