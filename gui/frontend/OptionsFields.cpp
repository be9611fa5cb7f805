/*
 * Turns the text of the options page's number fields into settings. Text is parsed by
 * ReadOptionNumber, bounded, and then passed to Apply, which also rewrites the field, or to Store,
 * which only saves. Member function pointers to the profile manager's getters and setters let the
 * same few helpers serve all five settings.
 */
#include "gui/frontend/OptionsFields.h"
#include "gui/frontend/ProfileSlot.h"

#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "profiles/ProfileManager.h"

#include <cstdint>
#include <sstream>

namespace GUI
{

namespace
{

using Setter = void (cProfileManager::*)(unsigned int);

// The setter comes first because UpdateGame is what puts the stored settings into effect.
void Store(unsigned int value, Setter set)
{
    cProfileManager* const manager = &FrontEnd::ProfileSlot::Installed();
    (manager->*set)(value);
    manager->UpdateGame();
}

// A missing field does not stop the value from being stored.
void Apply(std::string const& id, unsigned int value, Setter set)
{
    if (ZBLineEdit* const field = ZBMenu::GetMenu()->widget<ZBLineEdit>(id))
        field->setText(std::to_string(value));
    Store(value, set);
}

// Only an upper bound is needed, as the value is unsigned: 250 becomes 100.
unsigned int AtMost100(unsigned int v)
{
    return v > 100 ? 100 : v;
}

// Unreadable text, which parses as 0, also ends up as 1024 here.
unsigned int AtLeast1024(unsigned int v)
{
    return v < 1024 ? 1024 : v;
}

char const* const ClientPortField = "options - client port le";
char const* const UDPPortField = "options - udp port le";

using Getter = unsigned int (cProfileManager::*)() const;

// A bounded port field left: the bound shows in the field and is stored,
// unless both already hold it.
void Leave(char const* id, Getter get, Setter set)
{
    ZBLineEdit* const field = ZBMenu::GetMenu()->widget<ZBLineEdit>(id);
    if (!field)
        return;
    unsigned int const value = AtLeast1024(ReadOptionNumber(field->text()));
    // Both are compared, since either can be out of step: "05000" reads as 5000 but is not the
    // text "5000", so the field is rewritten even if 5000 is already stored.
    if (field->text() == std::to_string(value) &&
        (FrontEnd::ProfileSlot::Installed().*get)() == value)
        return;
    Apply(id, value, set);
}

} // namespace

unsigned int ReadOptionNumber(std::string const& text)
{
    std::istringstream in(text);
    std::uint32_t value = 0;
    // The explicit 0 matters for numbers that are too large: for 4294967296 the stream fails but
    // leaves the largest 32-bit value in the variable.
    if (!(in >> value))
        return 0;
    return value;
}

void HandleOptionsMusicChanged(std::string const& text)
{
    Apply("options - music volume le", AtMost100(ReadOptionNumber(text)),
          &cProfileManager::SetMusicVolume);
}

void HandleOptionsEffectsChanged(std::string const& text)
{
    Apply("options - effects volume le", AtMost100(ReadOptionNumber(text)),
          &cProfileManager::SetSoundEffectsVolume);
}

void HandleOptionsHostPortChanged(std::string const& text)
{
    // The Linux build leaves the host port unbounded.
    Apply("options - host port le", ReadOptionNumber(text), &cProfileManager::SetNetworkHostPort);
}

void HandleOptionsClientPortChanged(std::string const& text)
{
    Apply(ClientPortField, AtLeast1024(ReadOptionNumber(text)),
          &cProfileManager::SetNetworkClientPort);
}

void HandleOptionsUDPPortChanged(std::string const& text)
{
    Apply(UDPPortField, AtLeast1024(ReadOptionNumber(text)), &cProfileManager::SetNetworkUDPPort);
}

// Typing 2050 stores 1024 for "2", "20" and "205", then 2050. Writing the bound back at each key
// would replace the first digit with 1024 and spoil the rest of the typing.
void HandleOptionsClientPortTyped(std::string const& text)
{
    Store(AtLeast1024(ReadOptionNumber(text)), &cProfileManager::SetNetworkClientPort);
}

void HandleOptionsUDPPortTyped(std::string const& text)
{
    Store(AtLeast1024(ReadOptionNumber(text)), &cProfileManager::SetNetworkUDPPort);
}

void HandleOptionsClientPortLeft()
{
    Leave(ClientPortField, &cProfileManager::GetNetworkClientPort,
          &cProfileManager::SetNetworkClientPort);
}

void HandleOptionsUDPPortLeft()
{
    Leave(UDPPortField, &cProfileManager::GetNetworkUDPPort, &cProfileManager::SetNetworkUDPPort);
}

} // namespace GUI
