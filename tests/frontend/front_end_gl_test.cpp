// The front end in a real window, driven by real SDL clicks and keys on the
// shipped page file: a player types a profile name and hosts, binds a key,
// edits the options and quits, all through the widgets' own rectangles.
#include "LobbyFixture.h"
#include "support/GuiTeardown.h"

#include "support/GlWindowTest.h"
#include "support/GuiDriver.h"

#include "gui/HooksPort.h"
#include "gui/ZBDialog.h"
#include "gui/ZBImage.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBRadioButton.h"
#include "gui/frontend/FrontEndWiring.h"
#include "gui/frontend/ProfileSlot.h"
#include "platform/GameClock.h"
#include "platform/InputEvent.h"
#include "platform/InputMgr.h"
#include "platform/Ticks.h"
#include "profiles/Profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{

class FrontEndGL : public GlWindowTest
{
protected:
    void SetUp() override
    {
        Platform::SetFixedTicks(10000);
        cTimer::DestroyTimer();
        // A fatal failure in the base setup only returns from that function, so this wrapper is
        // needed to stop here as well when no window could be made.
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        m_profiles = std::make_unique<cProfileManager>("");
        m_profiles->GetSelectedProfile()->SetName("Hostess");
        FrontEnd::ProfileSlot::Install(m_profiles.get());
        FrontEnd::FrontEndNetworkPort::Install(&m_net);
        FrontEnd::FrontEndGamePort::Install(&m_game);
        // The hooks go in before the menu is made, so they are present while the page file loads.
        FrontEnd::InstallHooks();
        menu = GUI::ZBMenu::GetMenu();
        menu->MakeMenu("resources/gui/frontend.xml");
        ASSERT_NE(menu->current(), nullptr);
        // Built only now because it needs the window and menu that the lines above set up; the
        // optional holds it empty until then.
        m_driver.emplace();
        menu->setPage("Main", false);
        m_driver->Settle();
    }
    void TearDown() override
    {
        // The driver goes first, then the lobby and menu, and only then the ports and the profiles
        // they used. The window closes after all of them.
        m_driver.reset();
        cLobby::DestroyLobby();
        GUI::ZBMenu::DestroyMenu();
        GUI::HooksPort::Install(nullptr);
        FrontEnd::FrontEndGamePort::Install(nullptr);
        FrontEnd::FrontEndNetworkPort::Install(nullptr);
        FrontEnd::ProfileSlot::Install(nullptr);
        m_profiles.reset();
        gui_teardown::Close(gui_teardown::InputManager);
        GlWindowTest::TearDown();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
    }
    std::string Page() const { return menu->current() ? menu->current()->name() : "<none>"; }
    // ASSERT macros can't be used in a function that returns a value, so a missing widget is
    // recorded as a failure and null is returned.
    template <typename T> T* W(std::string const& id) const
    {
        T* const w = menu->widget<T>(id);
        EXPECT_NE(w, nullptr) << id;
        return w;
    }

    std::unique_ptr<cProfileManager> m_profiles;
    lobby_test::RecordingNet m_net;
    lobby_test::StandInGame m_game;
    std::optional<gui_driver::GuiDriver> m_driver;
    // Not owned: set in SetUp and left dangling once TearDown has called DestroyMenu.
    GUI::ZBMenu* menu = nullptr;
};

TEST_F(FrontEndGL, ATypedProfileNameHostsTheLobby)
{
    gui_driver::GuiDriver& gui = *m_driver;
    ASSERT_TRUE(gui.Click("main - single pb"));
    ASSERT_EQ(Page(), "Profsel");
    ASSERT_TRUE(gui.Click("profsel - create pb"));
    ASSERT_EQ(Page(), "Profsetup");

    // OK on an empty name only shows the dialog.
    ASSERT_TRUE(gui.Click("profsetup - ok pb"));
    EXPECT_TRUE(W<GUI::ZBDialog>("profsetup - invalid name dlg")->isActive());
    // Closed directly, not by a click, so that the page can be used again.
    W<GUI::ZBDialog>("profsetup - invalid name dlg")->deActivate();
    // Still only the profile from the setup: the refused name created nothing.
    EXPECT_EQ(m_profiles->GetProfiles().size(), 1u);

    ASSERT_TRUE(gui.Click("profsetup - name le"));
    gui.Type("Zed Q");
    EXPECT_EQ(W<GUI::ZBLineEdit>("profsetup - name le")->text(), "Zed Q");
    ASSERT_TRUE(gui.Click("profsetup - ok pb"));
    ASSERT_EQ(Page(), "Profsel");
    // Creating a profile also selects it, which is why hosting below puts this name in slot 0.
    EXPECT_EQ(m_profiles->GetSelectedProfile()->GetName(), "Zed Q");
    auto* const list = W<GUI::ZBListBox>("profsel - profiles lb");
    EXPECT_EQ(list->selectedChoice(), "Zed Q");

    ASSERT_TRUE(gui.Click("profsel - host pb"));
    EXPECT_EQ(Page(), "Lobby");
    EXPECT_EQ(cLobby::GetLobby()->slot(0).mName, "Zed Q");
    EXPECT_EQ(cLobby::GetLobby()->slot(1).mName, "AI Player");
}

TEST_F(FrontEndGL, ClickingTheGagButtonThenSpaceBindsTheSpaceBar)
{
    gui_driver::GuiDriver& gui = *m_driver;
    ASSERT_TRUE(gui.Click("main - single pb"));
    ASSERT_TRUE(gui.Click("profsel - keys pb"));
    ASSERT_EQ(Page(), "Keybinding");
    ASSERT_TRUE(gui.Click("options - gag pb"));
    // The click only starts the wait for a key; the next key pressed becomes the binding.
    ASSERT_TRUE(menu->keybindingsPending());
    gui.Key(SDLK_SPACE, ' ');

    // The cast gives null when the gag action is bound to something other than a key, and the
    // assert stops before the pointer is used.
    auto const* bound =
        dynamic_cast<Input::cKeyButtonEvent const*>(m_profiles->GetSelectedProfile()->GetGag());
    ASSERT_NE(bound, nullptr);
    // 32 is the code of the space character, the same value as SDLK_SPACE.
    EXPECT_EQ(static_cast<int>(bound->mKey), 32);
    EXPECT_EQ(W<GUI::ZBPushButton>("options - gag pb")->text(), "Space Bar");
    EXPECT_FALSE(menu->keybindingsPending());
}

TEST_F(FrontEndGL, TheOptionsPageStoresWhatIsClickedAndTyped)
{
    gui_driver::GuiDriver& gui = *m_driver;
    ASSERT_TRUE(gui.Click("main - options pb"));
    ASSERT_EQ(Page(), "Options");

    ASSERT_TRUE(gui.Click("options - 640 rb"));
    // The profile manager stores the choice as a number, and 0 belongs to the 640 button.
    EXPECT_EQ(m_profiles->GetResolution(), 0);
    EXPECT_TRUE(W<GUI::ZBRadioButton>("options - 640 rb")->isChecked());
    EXPECT_FALSE(W<GUI::ZBRadioButton>("options - 1024 rb")->isChecked());
    // Switched on and then off, so at least one of the two clicks has to change the stored value
    // whatever it was before.
    ASSERT_TRUE(gui.Click("options - fs on rb"));
    EXPECT_TRUE(m_profiles->GetFullscreen());
    ASSERT_TRUE(gui.Click("options - fs off rb"));
    EXPECT_FALSE(m_profiles->GetFullscreen());

    // The field is rewritten after every key: erasing its one digit leaves
    // "0", and the digits typed after it replace that 0.
    m_profiles->SetMusicVolume(5);
    // Setting the volume changes only the stored value; this call brings it into the field.
    GUI::UpdateOptionsPage();
    auto* const music = W<GUI::ZBLineEdit>("options - music volume le");
    ASSERT_EQ(music->text(), "5");
    ASSERT_TRUE(gui.Click("options - music volume le"));
    gui.Key(SDLK_BACKSPACE, 8);
    EXPECT_EQ(music->text(), "0");
    gui.Type("42");
    EXPECT_EQ(music->text(), "42");
    EXPECT_EQ(m_profiles->GetMusicVolume(), 42u);
    // The 9 makes 429, which is over the limit, so both the field and the stored volume become
    // 100.
    gui.Type("9");
    EXPECT_EQ(music->text(), "100");
    EXPECT_EQ(m_profiles->GetMusicVolume(), 100u);

    ASSERT_TRUE(gui.Click("options - back pb"));
    EXPECT_EQ(Page(), "Main");
}

TEST_F(FrontEndGL, QuitOnTheMainPageEndsTheGame)
{
    ASSERT_TRUE(m_driver->Click("main - quit pb"));
    EXPECT_EQ(m_game.cleanups, 1);
}

} // namespace
