// The menu pages' handlers on the shipped page file: hosting, joining,
// creating and deleting profiles, quitting.
#include "LobbyFixture.h"

#include "gui/ZBDialog.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/frontend/FrontEndWiring.h"
#include "gui/frontend/MenuHandlers.h"
#include "profiles/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using lobby_test::LobbyTest;

// T appears in the return type alone, so callers have to name the widget class themselves.
template <typename T> T* W(std::string const& id)
{
    return GUI::ZBMenu::GetMenu()->widget<T>(id);
}

// Presses the menu's buttons by emitting their clicked signal, or calls a handler directly, and
// then checks what reached the network double, the profile store, the lobby and the current page.
// The tests connect no signals themselves, so the wiring has to be in place once SetUp is done.
class MenuHandlersTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        FrontEnd::StartupHook();
        // The list box is filled before the selection is taken over, since there is no entry to
        // select until then.
        FrontEnd::PopulateProfilesListBox();
        FrontEnd::SelectSelectedProfile();
    }
    // Compares the whole recorded string, port or address included, and says nothing about the
    // order of the calls.
    bool Called(std::string const& call) const
    {
        return std::find(m_net.calls.begin(), m_net.calls.end(), call) != m_net.calls.end();
    }
};

TEST_F(MenuHandlersTest, HostingTakesTheLow16BitsOfThePortSettings)
{
    m_profiles->SetNetworkHostPort(70000);
    m_profiles->SetNetworkUDPPort(5001);
    W<GUI::ZBPushButton>("profsel - host pb")->clicked.emit();
    // 70000 - 65536 = 4464, while 5001 fits into 16 bits and passes unchanged.
    EXPECT_TRUE(Called("host port 4464"));
    EXPECT_TRUE(Called("udp port 5001"));
    EXPECT_TRUE(Lobby().AmHost());
    EXPECT_EQ(GUI::ZBMenu::GetMenu()->current()->name(), "Lobby");
}

TEST_F(MenuHandlersTest, JoiningAsksTheHostWithTheProfilesNameRankAndBoundPort)
{
    W<GUI::ZBLineEdit>("join - host le")->setText("127.0.0.1");
    // The port the network reports as bound, which the request must carry so that the host knows
    // where to answer.
    m_net.udpPort = 40123;
    W<GUI::ZBPushButton>("join - join pb")->clicked.emit();
    EXPECT_TRUE(Called("host ip 127.0.0.1"));
    EXPECT_TRUE(Called("attempt"));
    ASSERT_EQ(m_net.sent.size(), 1u);
    std::string name;
    int rank = 0, port = 0;
    // Unpacking is asserted because the three values below mean nothing if it fails.
    ASSERT_TRUE(network::UnpackJoinRequest(m_net.sent[0], &name, &rank, &port));
    EXPECT_EQ(name, "Hostess");
    EXPECT_EQ(rank, 3);
    EXPECT_EQ(port, 40123);
    EXPECT_FALSE(Lobby().AmHost());
    // The lobby page is already up although no answer from the host has been fed in.
    EXPECT_EQ(GUI::ZBMenu::GetMenu()->current()->name(), "Lobby");
}

TEST_F(MenuHandlersTest, JoiningWithoutAUdpPortEndsTheJoinWithADialogAndOneLine)
{
    W<GUI::ZBLineEdit>("join - host le")->setText("127.0.0.1");
    m_net.udpPortFails = true;
    // Capturing has to begin before the click and end before the text is read, or the line would
    // go to the console.
    testing::internal::CaptureStderr();
    // The failure to get a port must end inside the handler; an exception leaving it would reach
    // the code that emitted the signal.
    EXPECT_NO_THROW(W<GUI::ZBPushButton>("join - join pb")->clicked.emit());
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("UDP"), std::string::npos) << err;
    EXPECT_TRUE(m_net.sent.empty()) << "no join request without a port to name";
    // What was opened for the join is closed again, exactly once.
    EXPECT_EQ(m_net.shutdowns, 1);
    auto* const dialog = W<GUI::ZBDialog>("lobby - join deny dlg");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isActive());
    EXPECT_EQ(dialog->text(), "Reason: No network port could be opened");
    // The dialog opens over the lobby page, so the page changes when OK is pressed and not before.
    EXPECT_EQ(GUI::ZBMenu::GetMenu()->current()->name(), "Lobby");
    // Its OK leads back to the join page, as after a refused join.
    W<GUI::ZBPushButton>("lobby - join deny dlg ok pb")->clicked.emit();
    EXPECT_EQ(GUI::ZBMenu::GetMenu()->current()->name(), "Join");
}

TEST_F(MenuHandlersTest, OnlyTheEmptyNameIsRefusedForANewProfile)
{
    auto* const field = W<GUI::ZBLineEdit>("profsetup - name le");
    auto* const dialog = W<GUI::ZBDialog>("profsetup - invalid name dlg");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(dialog, nullptr);
    field->setText("");
    GUI::HandleProfsetupOKClicked();
    EXPECT_TRUE(dialog->isActive());
    EXPECT_EQ(m_profiles->GetProfiles().size(), 1u);

    // Three blanks count as a name: nothing is trimmed, and the profile is stored and listed with
    // them as typed.
    field->setText("   ");
    GUI::HandleProfsetupOKClicked();
    ASSERT_EQ(m_profiles->GetProfiles().size(), 2u);
    // Creating a profile also selects it, empties the field for the next one and returns to the
    // profile page with the list refilled.
    EXPECT_EQ(m_profiles->GetSelectedProfile()->GetName(), "   ");
    EXPECT_EQ(field->text(), "");
    auto* const list = W<GUI::ZBListBox>("profsel - profiles lb");
    EXPECT_EQ(list->numChoices(), 2);
    EXPECT_EQ(list->selectedChoice(), "   ");
    EXPECT_EQ(GUI::ZBMenu::GetMenu()->current()->name(), "Profsel");
}

TEST_F(MenuHandlersTest, DeletingTheOnlyProfileLeavesADefaultOne)
{
    GUI::HandleProfselDeleteClicked();
    // The count is 1 before and after, so it is the name that proves the old profile was replaced.
    ASSERT_EQ(m_profiles->GetProfiles().size(), 1u);
    EXPECT_EQ(m_profiles->GetProfiles().front()->GetName(), "Player");
    auto* const list = W<GUI::ZBListBox>("profsel - profiles lb");
    EXPECT_EQ(list->numChoices(), 1);
    EXPECT_EQ(list->choiceFromIndex(0), "Player");
}

TEST_F(MenuHandlersTest, TheQuitButtonHandsOverToTheGamesCleanUp)
{
    W<GUI::ZBPushButton>("main - quit pb")->clicked.emit();
    // The double merely counts the call, so the test program keeps running after the quit button.
    EXPECT_EQ(m_game.cleanups, 1);
}

TEST_F(MenuHandlersTest, PageButtonsShowTheirPages)
{
    struct Case
    {
        // Neighbouring rows lead to different pages, so from the second row on a button that did
        // nothing would leave the previous page showing and fail.
        char const* button;
        char const* page;
    } const cases[] = {{"main - demo pb", "Demo"},           {"main - single pb", "Profsel"},
                       {"main - credits pb", "Credits"},     {"main - options pb", "Options"},
                       {"demo - back pb", "Main"},           {"profsel - join pb", "Join"},
                       {"profsel - create pb", "Profsetup"}, {"join - back pb", "Profsel"},
                       {"credits - back pb", "Main"}};
    for (Case const& c : cases)
    {
        auto* const button = W<GUI::ZBPushButton>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        // Emitting the signal doesn't require the button's own page to be showing: the second row
        // presses a Main button while Demo is up.
        button->clicked.emit();
        EXPECT_EQ(GUI::ZBMenu::GetMenu()->current()->name(), c.page) << c.button;
    }
}

TEST_F(MenuHandlersTest, ADemoCharacterHostsAndStartsAtOnce)
{
    W<GUI::ZBPushButton>("demo - cowboy pb")->clicked.emit();
    EXPECT_TRUE(Lobby().AmHost());
    EXPECT_EQ(Lobby().slot(0).mCharacter, 2);
    // Searches all queued messages, since hosting and choosing a character may queue others before
    // the start.
    auto const start = std::find_if(m_net.sent.begin(), m_net.sent.end(),
                                    [](network::NetworkMessage const& m) { return m.Type == 28; });
    EXPECT_NE(start, m_net.sent.end());
    // The same flag later makes the statistics page's OK lead to the main menu instead of the
    // lobby.
    EXPECT_TRUE(m_game.demo);
}

} // namespace
