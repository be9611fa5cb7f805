/*
 * Builds the lobby for each test and takes it down again. Setup creates the window, renderer and
 * profile and installs the ports before the menu is made from the page file, so the lobby finds
 * them in place. Teardown destroys the lobby and menu first, while the ports still point at the
 * fixture's members. The hooked variant adds the start-up hooks after the plain setup and removes
 * them before the plain teardown.
 */
#include "LobbyFixture.h"

#include "gui/HooksPort.h"
#include "support/GuiTeardown.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"
#include "gui/frontend/FrontEndWiring.h"
#include "gui/frontend/ProfileSlot.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include <cstdio>

namespace lobby_test
{

void LobbyTest::SetUp()
{
    Platform::SetFixedTicks(0);
    cTimer::DestroyTimer();
    m_window = std::make_unique<SizingWindow>();
    Render::NullGraphics::Create(800, 600);
    m_profiles = std::make_unique<cProfileManager>("");
    cProfile* const profile = m_profiles->GetSelectedProfile();
    profile->SetName("Hostess");
    profile->SetStat(cProfile::RankPoints, 60); // rank 3
    FrontEnd::ProfileSlot::Install(m_profiles.get());
    FrontEnd::FrontEndNetworkPort::Install(&m_net);
    FrontEnd::FrontEndGamePort::Install(&m_game);
    GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/frontend.xml");
    ASSERT_TRUE(Lobby().PageBuilt());
}

void LobbyTest::TearDown()
{
    cLobby::DestroyLobby();
    GUI::ZBMenu::DestroyMenu();
    FrontEnd::FrontEndGamePort::Install(nullptr);
    FrontEnd::FrontEndNetworkPort::Install(nullptr);
    FrontEnd::ProfileSlot::Install(nullptr);
    m_profiles.reset();
    gui_teardown::Close(gui_teardown::Renderer);
    m_window.reset();
}

void LobbyTest::Deliver(network::NetworkMessage msg, int from)
{
    msg.From = from;
    m_game.messages.push_back(msg);
    Lobby().Update();
    // Cleared so that the next call offers only its own message.
    m_game.messages.clear();
}

std::string LobbyTest::Hex(network::NetworkMessage const& msg)
{
    std::string out;
    char buf[3];
    for (char c : msg.mData)
    {
        // Without the cast a negative char would widen to eight digits; as it is, byte 9C gives
        // "9C", two digits and the terminator in buf.
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

std::string LobbyTest::LabelText(std::string const& id) const
{
    GUI::ZBLabel* const label = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>(id);
    // An absent label and a label without text give the same answer.
    return label && label->text() ? label->text()->text() : "<missing>";
}

void HookedLobbyTest::SetUp()
{
    LobbyTest::SetUp();
    FrontEnd::InstallHooks();
    GUI::ZBMenu::GetMenu()->DoMenuStartupTasks();
}

void HookedLobbyTest::TearDown()
{
    GUI::HooksPort::Install(nullptr);
    LobbyTest::TearDown();
}

} // namespace lobby_test
