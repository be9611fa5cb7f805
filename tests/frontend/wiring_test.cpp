// The front end's start-up tasks on the shipped page file: the profile
// list and the key-binding capture as a player clicks and types.
#include "LobbyFixture.h"

#include "gui/FrontEndHooks.h"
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
    ASSERT_TRUE(menu->keybindingsPending());
    Input::cKeyButtonEvent space(SDLK_SPACE, true);
    menu->HandleInput(&space);

    auto const* bound =
        dynamic_cast<Input::cKeyButtonEvent const*>(m_profiles->GetSelectedProfile()->GetGag());
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(static_cast<int>(bound->mKey), 32);
    EXPECT_EQ(gag->text(), "Space Bar");
    EXPECT_FALSE(menu->keybindingsPending());
}

TEST_F(WiringTest, TheKeysButtonsTurnBetweenTheProfileAndBindingPages)
{
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    menu->setPage("Profsel", false);
    auto* const keys = menu->widget<GUI::ZBPushButton>("profsel - keys pb");
    ASSERT_NE(keys, nullptr);
    keys->clicked.emit();
    EXPECT_EQ(menu->current()->name(), "Keybinding");
    menu->widget<GUI::ZBPushButton>("keys - back pb")->clicked.emit();
    EXPECT_EQ(menu->current()->name(), "Profsel");
}

} // namespace
