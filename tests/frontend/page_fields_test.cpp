// The text fields of the shipped front-end pages, typed into as a player
// does: Enter in a field does what its page's main button does, a page's
// field takes the keys as soon as the page shows, and the join page tells a
// joiner why no join began or why the host would not take one.
#include "LobbyFixture.h"

#include "gui/ZBDialog.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "network/NetworkMessage.h"
#include "platform/InputEvent.h"
#include "profiles/Profile.h"

#include "support/MenuInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>

namespace
{
using lobby_test::HookedLobbyTest;

class PageFields : public HookedLobbyTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, and only then is the menu pointer taken that the helpers
        // below use.
        HookedLobbyTest::SetUp();
        menu = GUI::ZBMenu::GetMenu();
    }
    void Key(SDLKey key, char typed) { menu_input::Key(*menu, key, typed); }
    void Type(std::string const& text) { menu_input::Type(*menu, text); }
    // Looks for a whole recorded network call by exact text. It tells that the call was made, not
    // when or how often.
    bool Called(std::string const& call) const
    {
        return std::find(m_net.calls.begin(), m_net.calls.end(), call) != m_net.calls.end();
    }
    // Gives an empty name when no page is current, so a comparison fails instead of reading
    // through null.
    std::string Page() const { return menu->current() ? menu->current()->name() : ""; }
    template <typename T> T* W(std::string const& id) { return menu->widget<T>(id); }

    GUI::ZBMenu* menu = nullptr;
};

TEST_F(PageFields, ANewProfilesNameIsTypedAtOnceAndTakenWithEnter)
{
    // The old text is put in before the page shows. The profile must end up as "Ghoul" alone, so
    // showing the page has to make typing replace what was there.
    W<GUI::ZBLineEdit>("profsetup - name le")->setText("Left from before");
    menu->setPage("Profsetup", false);
    // Nothing is clicked first: the keys reach the name field only if the page gives it the focus.
    Type("Ghoul");
    Key(SDLK_RETURN, 13);
    EXPECT_EQ(m_profiles->GetSelectedProfile()->GetName(), "Ghoul");
    EXPECT_EQ(Page(), "Profsel");
    EXPECT_EQ(W<GUI::ZBListBox>("profsel - profiles lb")->selectedChoice(), "Ghoul");
}

TEST_F(PageFields, EnterWithNoNameShowsTheDialogAndTheNextEnterClosesIt)
{
    W<GUI::ZBLineEdit>("profsetup - name le")->setText("");
    menu->setPage("Profsetup", false);
    Key(SDLK_RETURN, 13);
    auto* const dialog = W<GUI::ZBDialog>("profsetup - invalid name dlg");
    EXPECT_TRUE(dialog->isActive());
    // The one profile from the set-up is still alone, so the refused Enter created nothing.
    EXPECT_EQ(m_profiles->GetProfiles().size(), 1u);
    // This Enter must go to the open dialog. If the field still took it, the empty name would be
    // refused again and the dialog would stay up.
    Key(SDLK_RETURN, 13);
    EXPECT_FALSE(dialog->isActive());
}

TEST_F(PageFields, ANewAddressReplacesTheOldOneAndEnterJoins)
{
    W<GUI::ZBLineEdit>("join - host le")->setText("127.0.0.1");
    menu->setPage("Join", false);
    Type("192.168.1.20");
    EXPECT_EQ(W<GUI::ZBLineEdit>("join - host le")->text(), "192.168.1.20");
    Key(SDLK_RETURN, 13);
    EXPECT_TRUE(Called("host ip 192.168.1.20"));
    EXPECT_TRUE(Called("attempt"));
    EXPECT_EQ(Page(), "Lobby");
}

TEST_F(PageFields, AnEmptyAddressIsRefusedOnTheJoinPageAtOnce)
{
    // An address of blanks alone counts as empty.
    for (char const* address : {"", "   "})
    {
        SCOPED_TRACE(std::string("\"") + address + "\"");
        menu->setPage("Join", false);
        // The text is set after the page is shown, so nothing done on showing can change it before
        // Enter.
        W<GUI::ZBLineEdit>("join - host le")->setText(address);
        Key(SDLK_RETURN, 13);
        auto* const dialog = W<GUI::ZBDialog>("join - no address dlg");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isActive());
        EXPECT_EQ(Page(), "Join");
        // The recorded calls are not cleared between the passes, so this covers both addresses.
        EXPECT_FALSE(Called("attempt"));
        EXPECT_TRUE(m_net.sent.empty());
        // Enter again closes the dialog and leaves the page as it is.
        Key(SDLK_RETURN, 13);
        EXPECT_FALSE(dialog->isActive());
        EXPECT_EQ(Page(), "Join");
    }
}

TEST_F(PageFields, AJoinerHearsWhetherTheHostHadNoSlotOrNeverAnswered)
{
    struct Case
    {
        int reason;
        char const* text;
    } const cases[] = {{network::DenyNoOpenSlots, "Reason: No open slots"},
                       {network::DenyTimedOut, "Reason: Timed out"}};
    for (Case const& c : cases)
    {
        W<GUI::ZBLineEdit>("join - host le")->setText("127.0.0.1");
        W<GUI::ZBPushButton>("join - join pb")->clicked.emit();
        // Joining moves to the lobby before the host has answered. The denial therefore arrives
        // there, and its dialog belongs to the lobby page.
        ASSERT_EQ(Page(), "Lobby");
        network::NetworkMessage deny;
        network::PrepareJoinDeny(&deny, c.reason);
        Deliver(deny, 0);
        auto* const dialog = W<GUI::ZBDialog>("lobby - join deny dlg");
        EXPECT_TRUE(dialog->isActive());
        EXPECT_EQ(dialog->text(), c.text);
        // Confirming the denial leads back to the join page, from which the next reason is tried.
        W<GUI::ZBPushButton>("lobby - join deny dlg ok pb")->clicked.emit();
        EXPECT_EQ(Page(), "Join");
    }
}

} // namespace
