#include "gui/frontend/OptionsFields.h"
#include "gui/frontend/ProfileLink.h"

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

void Apply(std::string const& id, unsigned int value, Setter set)
{
    if (ZBLineEdit* const field = ZBMenu::GetMenu()->widget<ZBLineEdit>(id))
        field->setText(std::to_string(value));
    cProfileManager* const manager = &FrontEnd::ProfileLink::Installed();
    (manager->*set)(value);
    manager->UpdateGame();
}

unsigned int AtMost100(unsigned int v)
{
    return v > 100 ? 100 : v;
}

unsigned int AtLeast1024(unsigned int v)
{
    return v < 1024 ? 1024 : v;
}

} // namespace

unsigned int ReadOptionNumber(std::string const& text)
{
    std::istringstream in(text);
    std::uint32_t value = 0;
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
    Apply("options - client port le", AtLeast1024(ReadOptionNumber(text)),
          &cProfileManager::SetNetworkClientPort);
}

void HandleOptionsUDPPortChanged(std::string const& text)
{
    Apply("options - udp port le", AtLeast1024(ReadOptionNumber(text)),
          &cProfileManager::SetNetworkUDPPort);
}

} // namespace GUI
