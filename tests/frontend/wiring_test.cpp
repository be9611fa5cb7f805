// The front end's start-up tasks on the shipped page file: the profile
// list and the key-binding capture as a player clicks and types.
#include "LobbyFixture.h"

#include "gui/HooksPort.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/frontend/FrontEndWiring.h"
#include "platform/InputEvent.h"
#include "profiles/Profile.h"

#include <gtest/gtest.h>

namespace
{

class WiringTest : public lobby_test::HookedLobbyTest
{
protected:
    // Sends a press and a release of button 1 at the widget's middle through the menu, so the
    // button is found by position as with a real mouse.
    static void ClickAt(GUI::ZBWidget* w)
    {
        GUI::ZBPoint const p = w->absolutePosition();
        for (bool pressed : {true, false})
        {
            Input::cMouseButtonEvent e(1, pressed);
            e.mX = p.x + w->width() / 2;
            e.mY = p.y + w->height() / 2;
            GUI::ZBMenu::GetMenu()->HandleInput(&e);
        }
    }
};

TEST_F(WiringTest, TheProfileListShowsTheProfilesWithTheSelectedOneMarked)
{
    auto* const list = GUI::ZBMenu::GetMenu()->widget<GUI::ZBListBox>("profsel - profiles lb");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->numChoices(), 1);
    EXPECT_EQ(list->choiceFromIndex(0), "Hostess");
    EXPECT_EQ(list->selectedIndex(), 0);
    // Empties only the list on the page, which is then checked to hold no entries.
    FrontEnd::ClearProfilesListBox();
    EXPECT_EQ(list->numChoices(), 0);
}

TEST_F(WiringTest, ClickingTheGagButtonThenSpaceBindsTheSpaceBar)
{
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    menu->setPage("Keybinding", false);
    auto* const gag = menu->widget<GUI::ZBPushButton>("options - gag pb");
    ASSERT_NE(gag, nullptr);
    ClickAt(gag);
    // The click's own release has been handled by now. The capture must still be waiting, or the
    // button would have bound the mouse click that started it.
    ASSERT_TRUE(menu->keybindingsPending());
    Input::cKeyButtonEvent space(SDLK_SPACE, true);
    menu->HandleInput(&space);

    // The cast gives null if something other than a key was bound, so the assertion below checks
    // the kind of binding as well.
    auto const* bound =
        dynamic_cast<Input::cKeyButtonEvent const*>(m_profiles->GetSelectedProfile()->GetGag());
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(static_cast<int>(bound->mKey), 32);
    EXPECT_EQ(gag->text(), "Space Bar");
    EXPECT_FALSE(menu->keybindingsPending());
}

TEST_F(WiringTest, ANudgeBindsNothingEscapeCancelsAndAClearMoveBinds)
{
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    menu->setPage("Keybinding", false);
    auto* const back = menu->widget<GUI::ZBPushButton>("options - backward pb");
    ASSERT_NE(back, nullptr);
    cProfile* const profile = m_profiles->GetSelectedProfile();
    auto const* const before =
        dynamic_cast<Input::cKeyButtonEvent const*>(profile->GetMoveBackward());
    ASSERT_NE(before, nullptr);
    // The key is copied as a value, so the comparison does not depend on the old binding object
    // once a new one is stored.
    SDLKey const key = before->mKey;
    GUI::ZBPoint const p = back->absolutePosition();
    float const x = p.x + back->width() / 2, y = p.y + back->height() / 2;
    // Each move is placed relative to the button's middle, where the click fell, and not to the
    // move before it.
    auto move = [&](Input::cMouseMotionEvent::direction d, float dx, float dy)
    {
        Input::cMouseMotionEvent e(d, false);
        e.mX = x + dx;
        e.mY = y + dy;
        menu->HandleInput(&e);
    };
    auto unchanged = [&]
    {
        // Asks the profile anew at each call, so that it sees the binding of that moment.
        auto const* now = dynamic_cast<Input::cKeyButtonEvent const*>(profile->GetMoveBackward());
        return now && now->mKey == key;
    };

    ClickAt(back);
    move(Input::cMouseMotionEvent::Left, -0.01f, 0.0f); // a hand on the mouse
    move(Input::cMouseMotionEvent::Down, -0.01f, 0.02f);
    // Letting go of a key is no choice either: the capture goes on until a press or a clear move.
    Input::cKeyButtonEvent release(SDLK_w, false);
    menu->HandleInput(&release);
    EXPECT_TRUE(unchanged());
    EXPECT_TRUE(menu->keybindingsPending());

    // Escape ends the capture and is not itself bound, so the old key stays.
    Input::cKeyButtonEvent escape(SDLK_ESCAPE, true);
    menu->HandleInput(&escape);
    EXPECT_TRUE(unchanged());
    EXPECT_FALSE(menu->keybindingsPending());

    // Escape ended the first capture, so a new click is needed to begin another.
    ClickAt(back);
    // A distance of 0.05 counts as meant, while the 0.01 and 0.02 above did not.
    move(Input::cMouseMotionEvent::Left, -0.05f, 0.0f);
    auto const* bound = dynamic_cast<Input::cMouseMotionEvent const*>(profile->GetMoveBackward());
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->mDirection, Input::cMouseMotionEvent::Left);
    EXPECT_EQ(back->text(), "Mouse Left");
    EXPECT_FALSE(menu->keybindingsPending());
}

TEST_F(WiringTest, TheKeysButtonsTurnBetweenTheProfileAndBindingPages)
{
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    menu->setPage("Profsel", false);
    auto* const keys = menu->widget<GUI::ZBPushButton>("profsel - keys pb");
    ASSERT_NE(keys, nullptr);
    // Emits the button's signal directly, so this checks what the buttons are wired to and not
    // where they lie on the page.
    keys->clicked.emit();
    EXPECT_EQ(menu->current()->name(), "Keybinding");
    menu->widget<GUI::ZBPushButton>("keys - back pb")->clicked.emit();
    EXPECT_EQ(menu->current()->name(), "Profsel");
}

} // namespace
