// The key-binding page as a player uses it, on the shipped page file: the
// rows say what each binding does, a clicked binding says what it waits
// for until the new input comes, and Escape gives it its old name back.
#include "LobbyFixture.h"

#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"
#include "gui/frontend/MatchPages.h"
#include "platform/InputEvent.h"
#include "profiles/Profile.h"

#include "support/MenuInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

namespace
{
using lobby_test::HookedLobbyTest;

// Drives the page through clicks and key events, then compares what the widgets show with what the
// selected profile holds.
class KeyBindingPrompt : public HookedLobbyTest
{
protected:
    void SetUp() override
    {
        HookedLobbyTest::SetUp();
        menu = GUI::ZBMenu::GetMenu();
        menu->setPage("Keybinding", false);
    }
    // A missing widget ends only this helper, not the test that called it; the id in the message
    // tells which one was not found.
    void Click(std::string const& id)
    {
        GUI::ZBWidget* const w = menu->widget<GUI::ZBWidget>(id);
        ASSERT_NE(w, nullptr) << id;
        menu_input::Click(*menu, *w);
    }
    void Press(SDLKey key)
    {
        Input::cKeyButtonEvent e(key, true);
        menu->HandleInput(&e);
    }
    // A missing widget gives a text no caption has, so the comparison fails readably instead of
    // using a null pointer.
    std::string Caption(std::string const& id) const
    {
        auto* const b = menu->widget<GUI::ZBPushButton>(id);
        return b ? b->text() : "<missing>";
    }
    std::string Text(std::string const& id) const
    {
        auto* const l = menu->widget<GUI::ZBLabel>(id);
        // The label may exist without a text object, so both are checked before the text is read.
        return l && l->text() ? l->text()->text() : "<missing>";
    }

    GUI::ZBMenu* menu = nullptr;
};

// The rotate-right binding turns the view to the left (its default is the
// mouse moving left), the rotate-left one to the right.
TEST_F(KeyBindingPrompt, TheTurnRowsSayWhichWayEachBindingTurns)
{
    // The ids and the captions disagree on purpose: the row named rotright must read "Turn left".
    EXPECT_EQ(Text("keys - rotright caption lbl") + ": " + Caption("options - rotright pb"),
              "Turn left: Mouse Left");
    EXPECT_EQ(Text("keys - rotleft caption lbl") + ": " + Caption("options - rotleft pb"),
              "Turn right: Mouse Right");
    // The pause page is in another page file, so it is loaded into the same menu and its values
    // filled in by UpdatePausePage before they are read. It shows them in labels, not buttons.
    menu->MakeMenu("resources/gui/ingame.xml");
    GUI::UpdatePausePage();
    EXPECT_EQ(Text("pause - rotright caption lbl") + ": " + Text("pause - rotright value lbl"),
              "Turn left: Mouse Left");
    EXPECT_EQ(Text("pause - rotleft caption lbl") + ": " + Text("pause - rotleft value lbl"),
              "Turn right: Mouse Right");
}

TEST_F(KeyBindingPrompt, AClickedBindingSaysWhatItWaitsForUntilTheInputComes)
{
    // Kept before the click, because the hint is replaced during the wait and must come back word
    // for word.
    std::string const hint = Text("keys - hint lbl");
    Click("options - gag pb");
    ASSERT_TRUE(menu->keybindingsPending());
    EXPECT_EQ(Caption("options - gag pb"), "Press a key or move");
    EXPECT_NE(Text("keys - hint lbl").find("for Throw gag"), std::string::npos)
        << Text("keys - hint lbl");
    EXPECT_NE(Text("keys - hint lbl").find("Escape"), std::string::npos);

    Press(SDLK_SPACE);
    EXPECT_FALSE(menu->keybindingsPending());
    EXPECT_EQ(Caption("options - gag pb"), "Space Bar");
    EXPECT_EQ(Text("keys - hint lbl"), hint);
    // The profile returns a general input event. The cast gives null if anything but a key was
    // bound, so the kind is checked before the key code.
    auto const* const bound =
        dynamic_cast<Input::cKeyButtonEvent const*>(m_profiles->GetSelectedProfile()->GetGag());
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->mKey, SDLK_SPACE);
}

TEST_F(KeyBindingPrompt, EscapeEndsTheWaitWithTheOldBindingAndItsName)
{
    std::string const hint = Text("keys - hint lbl");
    std::string const before = Caption("options - chat pb");
    // The old binding must be known, and different from Escape, for the checks at the end to prove
    // anything.
    ASSERT_EQ(before, "Tab");
    Click("options - chat pb");
    ASSERT_EQ(Caption("options - chat pb"), "Press a key or move");
    // Escape ends the wait without being bound itself, unlike the space bar in the test above.
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(menu->keybindingsPending());
    EXPECT_EQ(Caption("options - chat pb"), before);
    EXPECT_EQ(Text("keys - hint lbl"), hint);
    // The caption could be restored while the profile had changed, so the stored key is checked
    // too.
    auto const* const kept =
        dynamic_cast<Input::cKeyButtonEvent const*>(m_profiles->GetSelectedProfile()->GetChat());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->mKey, SDLK_TAB);
}

} // namespace
