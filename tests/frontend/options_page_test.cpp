// The options page on the shipped page file with the start-up tasks hooked
// in: what each radio and the speed box store, and how the page follows
// the settings of the selected profile.
#include "LobbyFixture.h"

#include "gui/HooksPort.h"
#include "gui/ZBComboBox.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBRadioButton.h"
#include "gui/frontend/FrontEndWiring.h"
#include "gui/frontend/OptionsPage.h"
#include "platform/InputEvent.h"
#include "profiles/Profile.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class OptionsPageTest : public lobby_test::HookedLobbyTest
{
protected:
    static GUI::ZBRadioButton* Radio(char const* id)
    {
        return GUI::ZBMenu::GetMenu()->widget<GUI::ZBRadioButton>(id);
    }
    // A missing field gives a text no setting can have, so the comparison fails with a readable
    // message instead of reading through a null pointer.
    static std::string FieldText(char const* id)
    {
        auto* const field = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLineEdit>(id);
        return field ? field->text() : "<missing>";
    }
};

TEST_F(OptionsPageTest, EachRadioStoresItsValue)
{
    // The readers are lambdas without captures, which convert to plain function pointers. Each
    // casts its level or flag to int, so one column can hold the expected value of every setting.
    struct Case
    {
        char const* id;
        int (*read)(cProfileManager const&);
        // The order within a group matters. The resolution rows expect 0, 2 and then 1, so a click
        // that stored nothing would leave the previous row's value behind and fail.
        int stored;
    } const cases[] = {
        {"options - 640 rb", [](cProfileManager const& m) { return int(m.GetResolution()); }, 0},
        {"options - 1024 rb", [](cProfileManager const& m) { return int(m.GetResolution()); }, 2},
        {"options - 800 rb", [](cProfileManager const& m) { return int(m.GetResolution()); }, 1},
        {"options - low rb", [](cProfileManager const& m) { return int(m.GetModelDetail()); }, 0},
        {"options - high rb", [](cProfileManager const& m) { return int(m.GetModelDetail()); }, 2},
        {"options - medium rb", [](cProfileManager const& m) { return int(m.GetModelDetail()); },
         1},
        {"options - fs on rb", [](cProfileManager const& m) { return int(m.GetFullscreen()); }, 1},
        {"options - fs off rb", [](cProfileManager const& m) { return int(m.GetFullscreen()); }, 0},
        {"options - int off rb", [](cProfileManager const& m) { return int(m.GetInterpolation()); },
         0},
        {"options - int on rb", [](cProfileManager const& m) { return int(m.GetInterpolation()); },
         1},
        {"options - mip off rb", [](cProfileManager const& m) { return int(m.GetMipmapping()); },
         0},
        {"options - mip on rb", [](cProfileManager const& m) { return int(m.GetMipmapping()); }, 1},
        {"options - off rb", [](cProfileManager const& m) { return int(m.GetParticles()); }, 0},
        {"options - on rb", [](cProfileManager const& m) { return int(m.GetParticles()); }, 1},
    };
    for (Case const& c : cases)
    {
        GUI::ZBRadioButton* const radio = Radio(c.id);
        ASSERT_NE(radio, nullptr) << c.id;
        // A click on a radio that is already checked stores nothing, so each one is unchecked
        // first. Without this, a radio that starts checked would not show whether its click stores
        // anything.
        radio->setUnChecked();
        radio->clickedHandler();
        EXPECT_TRUE(radio->isChecked()) << c.id;
        EXPECT_EQ(c.read(*m_profiles), c.stored) << c.id;
    }
}

TEST_F(OptionsPageTest, ClickingTheCheckedRadioAgainStoresNothing)
{
    GUI::ZBRadioButton* const r640 = Radio("options - 640 rb");
    ASSERT_NE(r640, nullptr);
    r640->clickedHandler();
    // The rest of the test needs 0 as the starting point: only then does a later 2 show that the
    // second click wrote nothing.
    ASSERT_EQ(m_profiles->GetResolution(), 0);
    EXPECT_FALSE(Radio("options - 800 rb")->isChecked());
    EXPECT_FALSE(Radio("options - 1024 rb")->isChecked());
    // Stored behind the page's back: a second click on the checked radio
    // must not write 0 over it.
    m_profiles->SetResolution(cProfileManager::LEVEL(2));
    // Setting the profile directly did not touch the page, so this radio is still checked and the
    // click must leave the 2 alone.
    r640->clickedHandler();
    EXPECT_EQ(m_profiles->GetResolution(), 2);
}

TEST_F(OptionsPageTest, TheSpeedBoxMapsItsIndexToALevel)
{
    // Pairs of box index and expected level. Indexes 0 to 2 map to themselves, and one outside
    // that range, such as 5 or -1, gives level 2.
    for (auto [index, level] :
         {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2}, std::pair{5, 2}, std::pair{-1, 2}})
    {
        GUI::HandleOptionsNetworkUpdateSpeedChanged(index);
        EXPECT_EQ(m_profiles->GetNetworkUpdateSpeed(), level) << index;
    }
    auto* const box =
        GUI::ZBMenu::GetMenu()->widget<GUI::ZBComboBox>("options - network update speed cb");
    ASSERT_NE(box, nullptr);
    // The loop ended with index -1 and so with level 2 stored. Reading 0 afterwards proves that
    // the box's signal reaches the handler, which the direct calls above do not show.
    box->indexChanged.emit(0);
    EXPECT_EQ(m_profiles->GetNetworkUpdateSpeed(), 0);
}

// Goes the opposite way from the radio test: the settings are written to the profile first, and
// one call must bring the whole page into line with them.
TEST_F(OptionsPageTest, ThePageFollowsTheStoredSettings)
{
    m_profiles->SetResolution(cProfileManager::LEVEL(1));
    m_profiles->SetModelDetail(cProfileManager::LEVEL(0));
    m_profiles->SetFullscreen(true);
    m_profiles->SetParticles(false);
    m_profiles->SetInterpolation(true);
    m_profiles->SetMipmapping(false);
    // The two volumes and the three ports all differ, so a field filled from the wrong setting
    // would show up below.
    m_profiles->SetMusicVolume(35);
    m_profiles->SetSoundEffectsVolume(70);
    m_profiles->SetNetworkHostPort(4464);
    m_profiles->SetNetworkClientPort(5000);
    m_profiles->SetNetworkUDPPort(6000);
    m_profiles->SetNetworkUpdateSpeed(cProfileManager::LEVEL(1));
    Input::cKeyButtonEvent space(SDLK_SPACE, true);
    m_profiles->GetSelectedProfile()->SetGag(&space);

    GUI::UpdateOptionsPage();

    for (char const* on : {"options - 800 rb", "options - low rb", "options - fs on rb",
                           "options - off rb", "options - int on rb", "options - mip off rb"})
        EXPECT_TRUE(Radio(on)->isChecked()) << on;
    // These are the remaining radios of the same groups. Checking them too makes sure that filling
    // the page leaves just one radio checked in each group.
    for (char const* off :
         {"options - 640 rb", "options - 1024 rb", "options - medium rb", "options - high rb",
          "options - fs off rb", "options - on rb", "options - int off rb", "options - mip on rb"})
        EXPECT_FALSE(Radio(off)->isChecked()) << off;
    EXPECT_EQ(FieldText("options - music volume le"), "35");
    EXPECT_EQ(FieldText("options - effects volume le"), "70");
    EXPECT_EQ(FieldText("options - host port le"), "4464");
    EXPECT_EQ(FieldText("options - client port le"), "5000");
    EXPECT_EQ(FieldText("options - udp port le"), "6000");
    auto* const box =
        GUI::ZBMenu::GetMenu()->widget<GUI::ZBComboBox>("options - network update speed cb");
    // The speed is stored as level 1 but read back as the box's text, which ties the level to the
    // entry a player sees.
    EXPECT_EQ(box->currentChoice(), "Medium");
    // The button shows the bound key by its readable name, here for SDLK_SPACE.
    EXPECT_EQ(GUI::ZBMenu::GetMenu()->widget<GUI::ZBPushButton>("options - gag pb")->text(),
              "Space Bar");
    // Filling the page stored back what it showed.
    EXPECT_EQ(m_profiles->GetResolution(), 1);
    EXPECT_EQ(m_profiles->GetMusicVolume(), 35u);
}

TEST_F(OptionsPageTest, AClientPortOfZeroIsRaisedTo1024WhenThePageIsFilled)
{
    m_profiles->SetNetworkClientPort(1500);
    // The first fill puts 1500 in the field, so the second one has to replace a valid older number
    // and cannot pass on text that was already right.
    GUI::UpdateOptionsPage();
    m_profiles->SetNetworkClientPort(0);
    GUI::UpdateOptionsPage();
    // Filling the page also writes to the profile: the 0 set just before the call is 1024 after
    // it.
    EXPECT_EQ(m_profiles->GetNetworkClientPort(), 1024u);
    EXPECT_EQ(FieldText("options - client port le"), "1024");
}

} // namespace
