// The options page's number fields: what a typed text stores and shows.
#include "LobbyFixture.h"

#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/frontend/OptionsFields.h"

#include <gtest/gtest.h>

namespace
{
using lobby_test::LobbyTest;

TEST_F(LobbyTest, NumberFieldsStoreAndShowTheBoundedValue)
{
    struct Case
    {
        void (*handler)(std::string const&);
        char const* field;
        char const* typed;
        unsigned int stored;
        unsigned int (cProfileManager::*get)() const;
    } const cases[] = {
        {GUI::HandleOptionsMusicChanged, "options - music volume le", "250", 100,
         &cProfileManager::GetMusicVolume},
        {GUI::HandleOptionsMusicChanged, "options - music volume le", "abc", 0,
         &cProfileManager::GetMusicVolume},
        {GUI::HandleOptionsMusicChanged, "options - music volume le", " 42xyz", 42,
         &cProfileManager::GetMusicVolume},
        {GUI::HandleOptionsEffectsChanged, "options - effects volume le", "105", 100,
         &cProfileManager::GetSoundEffectsVolume},
        {GUI::HandleOptionsHostPortChanged, "options - host port le", "80", 80,
         &cProfileManager::GetNetworkHostPort},
        {GUI::HandleOptionsHostPortChanged, "options - host port le", "70000", 70000,
         &cProfileManager::GetNetworkHostPort},
        {GUI::HandleOptionsClientPortChanged, "options - client port le", "7", 1024,
         &cProfileManager::GetNetworkClientPort},
        {GUI::HandleOptionsUDPPortChanged, "options - udp port le", "", 1024,
         &cProfileManager::GetNetworkUDPPort},
        {GUI::HandleOptionsUDPPortChanged, "options - udp port le", "99999999999", 1024,
         &cProfileManager::GetNetworkUDPPort},
    };
    for (Case const& c : cases)
    {
        c.handler(c.typed);
        EXPECT_EQ((m_profiles.get()->*c.get)(), c.stored) << c.field << " \"" << c.typed << "\"";
        auto* const field = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLineEdit>(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(field->text(), std::to_string(c.stored)) << c.field << " \"" << c.typed << "\"";
    }
}

} // namespace
