// The options page's number fields: what a typed text stores and shows.
#include "LobbyFixture.h"

#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/frontend/OptionsFields.h"
#include "platform/InputEvent.h"

#include <gtest/gtest.h>

namespace
{
using lobby_test::HookedLobbyTest;
using lobby_test::LobbyTest;

// Presses and then releases button 1 at the widget's middle, through the menu's own input
// handling, so the click is placed by position and focus moves as it would for a player.
void ClickAt(GUI::ZBWidget* w)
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

void Type(char c)
{
    // SDL key symbols for digits equal their character codes, so the cast is enough for them.
    // Character 8 is the backspace. Only the press is sent, no release.
    Input::cKeyButtonEvent e(c == 8 ? SDLK_BACKSPACE : static_cast<SDLKey>(c), true);
    e.mKeysym.unicode = static_cast<Uint16>(c);
    GUI::ZBMenu::GetMenu()->HandleInput(&e);
}

// Calls the change handlers directly with a whole text, without keys or focus. The profile and the
// field must then agree on the same number.
TEST_F(LobbyTest, NumberFieldsStoreAndShowTheBoundedValue)
{
    // Volumes stop at 100, so "250" gives 100. Reading skips leading blanks and ends at the first
    // character that is no digit: " 42xyz" gives 42 and "abc" gives 0. The host port is kept as
    // typed, 80 and 70000 alike, while the client and UDP ports become 1024 for "7", for an empty
    // text and for a number too large to read.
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
        // The inner parentheses are needed, because a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ((m_profiles.get()->*c.get)(), c.stored) << c.field << " \"" << c.typed << "\"";
        auto* const field = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLineEdit>(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(field->text(), std::to_string(c.stored)) << c.field << " \"" << c.typed << "\"";
    }
}

// Backspaces over the field's text (a field that refills itself gets no
// more than its length in keys).
void Erase(GUI::ZBLineEdit* field)
{
    for (std::size_t n = field->text().size(); n > 0; --n)
        Type(8);
}

// Here the text comes key by key through the menu. Bounding at each key would turn the "2" of
// "2000" into 1024 at once, so the field keeps the raw digits until it is left.
TEST_F(HookedLobbyTest, APortTypedDigitByDigitKeepsItsDigitsAndIsBoundedOnLeaving)
{
    struct Case
    {
        char const* field;
        unsigned int (cProfileManager::*get)() const;
        char const* typed;
        unsigned int stored; // once the field is left
    } const cases[] = {
        {"options - client port le", &cProfileManager::GetNetworkClientPort, "2000", 2000},
        {"options - udp port le", &cProfileManager::GetNetworkUDPPort, "40123", 40123},
        {"options - client port le", &cProfileManager::GetNetworkClientPort, "7", 1024},
        {"options - udp port le", &cProfileManager::GetNetworkUDPPort, "", 1024},
    };
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    menu->setPage("Options", false);
    // The host port field is in none of the cases, so a click on it takes the focus away from the
    // field under test.
    auto* const other = menu->widget<GUI::ZBLineEdit>("options - host port le");
    ASSERT_NE(other, nullptr);
    for (Case const& c : cases)
    {
        auto* const field = menu->widget<GUI::ZBLineEdit>(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        ClickAt(field);
        Erase(field);
        std::string typed;
        // An empty typed text skips this loop, and that case checks only what erasing and leaving
        // do.
        for (char const* d = c.typed; *d; ++d)
        {
            Type(*d);
            typed += *d;
            EXPECT_EQ(field->text(), typed) << c.field;
            // What is stored meanwhile is always a port the game can use.
            EXPECT_GE((m_profiles.get()->*c.get)(), 1024u) << c.field << " " << typed;
        }
        // Leaving applies the bound to the store and the text together: "7" becomes 1024 in both,
        // "2000" stays.
        ClickAt(other);
        EXPECT_EQ((m_profiles.get()->*c.get)(), c.stored) << c.field << " \"" << c.typed << "\"";
        EXPECT_EQ(field->text(), std::to_string(c.stored)) << c.field << " \"" << c.typed << "\"";
    }
    // Closing the page bounds a field still being typed in.
    auto* const udp = menu->widget<GUI::ZBLineEdit>("options - udp port le");
    ClickAt(udp);
    Erase(udp);
    Type('9');
    EXPECT_EQ(udp->text(), "9");
    // No other field is clicked here, so the page change alone must turn the "9" into 1024.
    menu->setPage("Main", false);
    EXPECT_EQ(udp->text(), "1024");
    EXPECT_EQ(m_profiles->GetNetworkUDPPort(), 1024u);
}

} // namespace
