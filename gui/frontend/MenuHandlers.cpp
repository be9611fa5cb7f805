#include "gui/frontend/MenuHandlers.h"
#include "gui/frontend/FrontEndWiring.h"
#include "gui/frontend/FrontEndGamePort.h"
#include "gui/frontend/Lobby.h"
#include "gui/frontend/FrontEndNetworkPort.h"
#include "gui/frontend/ProfileSlot.h"

#include "gui/HooksPort.h"
#include "gui/ZBDialog.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBRadioButton.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include <iostream>
#include <utility>

namespace GUI
{

namespace
{

void Page(std::string const& name)
{
    ZBMenu::GetMenu()->setPage(name, true);
}

void MenuPage()
{
    Page(FrontEnd::FrontEndGamePort::Installed().MenuPageName());
}

unsigned short Low16(unsigned int value)
{
    return static_cast<unsigned short>(value & 0xffff);
}

void Demo(std::string const& characterButton)
{
    ZBMenu* const menu = ZBMenu::GetMenu();
    auto* const name = menu->widget<ZBLineEdit>("profsetup - name le");
    auto* const go = menu->widget<ZBPushButton>("lobby - go pb");
    auto* const character = menu->widget<ZBRadioButton>(characterButton);
    if (!name || !go || !character)
        return;
    HandleProfselHostClicked();
    menu->setPage("Loading Game", false);
    character->clicked.emit();
    go->clicked.emit();
    FrontEnd::FrontEndGamePort::Installed().SetDemoFlag(true);
}

void RefillProfiles()
{
    FrontEnd::ClearProfilesListBox();
    FrontEnd::PopulateProfilesListBox();
    FrontEnd::SelectSelectedProfile();
}

} // namespace

void HandleMainDemoClicked()
{
    Page("Demo");
}
void HandleMainSingleClicked()
{
    Page("Profsel");
}
void HandleMainCreditsClicked()
{
    Page("Credits");
}
void HandleOptionsClicked()
{
    Page("Options");
}
void HandleDemoBackClicked()
{
    Page("Main");
}
void HandleCreditsBackClicked()
{
    MenuPage();
}
void HandleProfselBackClicked()
{
    MenuPage();
}
void HandleOptionsBackClicked()
{
    MenuPage();
}
void HandleProfselJoinClicked()
{
    Page("Join");
}
void HandleProfselCreateClicked()
{
    Page("Profsetup");
}
void HandleProfsetupBackClicked()
{
    Page("Profsel");
}
void HandleJoinBackClicked()
{
    Page("Profsel");
}

void HandleMainAutoPlayClicked()
{
    cLobby::GetLobby()->EnterAsAuto();
    Page("Lobby");
}

void HandleProfselHostClicked()
{
    cProfileManager* const settings = &FrontEnd::ProfileSlot::Installed();
    FrontEnd::FrontEndNetworkPort& net = FrontEnd::FrontEndNetworkPort::Installed();
    // Hosting starts the network afresh: the last hosted lobby (a Quick
    // Match's among them) may have left it listening, and its ports cannot
    // change while it runs.
    net.ShutDown();
    net.HostPort(Low16(settings->GetNetworkHostPort()));
    net.UDPPort(Low16(settings->GetNetworkUDPPort()));
    // The host listens from here on, before any slot is open: a joiner who
    // comes before one is told there is none (the network's JoinDeny of
    // "No open slots") rather than waiting for a time-out, as he does for a
    // host that never answers. Allowing a slot starts the listening; its
    // record goes again at once.
    int const listenSlot = cLobby::NumSlots - 1;
    try
    {
        net.AllowConnection(listenSlot);
        net.RemoveConnection(listenSlot);
    }
    catch (FrontEnd::FrontEndNetworkPort::SlotRefused const&)
    {
        // A record of that slot from before: the host listens already.
    }
    cLobby::GetLobby()->EnterAsHost();
    Page("Lobby");
}

void HandleDemoTomboyClicked()
{
    Demo("lobby - local player tomboy pb");
}
void HandleDemoGreaserClicked()
{
    Demo("lobby - local player greaser pb");
}
void HandleDemoCowboyClicked()
{
    Demo("lobby - local player cowboy pb");
}
void HandleDemoSchoolgirlClicked()
{
    Demo("lobby - local player schoolgirl pb");
}

void HandleProfsetupOKClicked()
{
    ZBMenu* const menu = ZBMenu::GetMenu();
    auto* const field = menu->widget<ZBLineEdit>("profsetup - name le");
    if (!field)
    {
        std::cerr << "The profile page lacks \"profsetup - name le\"\n";
        return;
    }
    std::string const name = field->text();
    if (name.empty())
    {
        if (auto* const dialog = menu->widget<ZBDialog>("profsetup - invalid name dlg"))
            dialog->activate();
        return;
    }
    cProfileManager* const manager = &FrontEnd::ProfileSlot::Installed();
    manager->AddProfile()->SetName(name);
    manager->SetSelectedProfile(name);
    RefillProfiles();
    field->setText("");
    UpdateOptionsPage();
    Page("Profsel");
}

void HandleProfselDeleteClicked()
{
    auto* const list = ZBMenu::GetMenu()->widget<ZBListBox>("profsel - profiles lb");
    if (!list)
        return;
    std::string const name = list->selectedChoice();
    if (name.empty())
        return;
    try
    {
        FrontEnd::ProfileSlot::Installed().DeleteProfile(name);
    }
    catch (NO_PROFILE const&)
    {
        // A profile that is already gone leaves nothing to delete.
    }
    RefillProfiles();
}

void HandleJoinIPActivated(std::string const&)
{
    HandleJoinJoinClicked();
}

void HandleProfsetupNameActivated(std::string const&)
{
    HandleProfsetupOKClicked();
}

void HandleJoinJoinClicked()
{
    auto* const host = ZBMenu::GetMenu()->widget<ZBLineEdit>("join - host le");
    if (!host)
    {
        std::cerr << "The join page lacks \"join - host le\"\n";
        return;
    }
    // No address names no host: say so here, not after the wait for one.
    if (host->text().find_first_not_of(" \t") == std::string::npos)
    {
        if (auto* const dialog = ZBMenu::GetMenu()->widget<ZBDialog>("join - no address dlg"))
            dialog->activate();
        return;
    }
    cProfileManager* const settings = &FrontEnd::ProfileSlot::Installed();
    FrontEnd::FrontEndNetworkPort& net = FrontEnd::FrontEndNetworkPort::Installed();
    net.ClientPort(Low16(settings->GetNetworkClientPort()));
    net.HostPort(Low16(settings->GetNetworkHostPort()));
    net.HostIP(host->text().c_str());
    net.UDPPort(Low16(settings->GetNetworkUDPPort()));
    net.AttemptConnection();
    std::string name;
    int rank = 1;
    try
    {
        cProfile* const profile = settings->GetSelectedProfile();
        name = profile->GetName();
        rank = static_cast<int>(profile->GetRank());
    }
    catch (NO_PROFILE const&)
    {
        // Without a selected profile the request goes with no name and rank 1.
    }
    cLobby* const lobby = cLobby::GetLobby();
    unsigned short udpPort = 0;
    try
    {
        udpPort = net.UDPPort();
    }
    catch (FrontEnd::FrontEndNetworkPort::NoUDPPort const&)
    {
        // No UDP socket could be opened: the join ends here, the way a
        // refused join does, and the dialog's OK leads back to this page.
        std::cerr << "Cannot join: no UDP port could be opened on this machine\n";
        net.ShutDown();
        lobby->EnterAsClient();
        lobby->ShowJoinDenied("No network port could be opened");
        Page("Lobby");
        return;
    }
    network::NetworkMessage request;
    network::PrepareJoinRequest(&request, name, rank, udpPort);
    net.SendMessage(request);
    lobby->EnterAsClient();
    Page("Lobby");
}

namespace
{
std::function<void()> s_quitRequest;
}

void SetQuitRequest(std::function<void()> request)
{
    s_quitRequest = std::move(request);
}

void SetGameStateToQuit()
{
    if (s_quitRequest)
    {
        s_quitRequest();
        return;
    }
    FrontEnd::FrontEndGamePort::Installed().GameCleanup();
}

} // namespace GUI
