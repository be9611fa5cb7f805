/*
 * Connects the options page's widgets with the profile manager in both directions. The GUI
 * handlers store one setting each and apply it at once. The tables in FrontEnd tie widget ids to
 * those handlers and to the matching getters; HookOptionsPage uses them to attach the handlers,
 * and UpdateOptionsPage to show the current settings. Checking a radio while the page is being
 * filled can itself run a hooked handler, so filling the page may also store settings.
 */
#include "gui/frontend/OptionsPage.h"
#include "gui/frontend/KeybindingName.h"
#include "gui/frontend/OptionsFields.h"
#include "gui/frontend/ProfileSlot.h"

#include "gui/ZBComboBox.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBRadioButton.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include <string>

namespace GUI
{

namespace
{

using Level = cProfileManager::LEVEL;

// Takes the setter as a member pointer, so that resolution, model detail and network speed share
// one path. UpdateGame must follow the setter, or the new level would be stored without being
// applied.
void StoreLevel(void (cProfileManager::*set)(Level), Level value)
{
    cProfileManager* const manager = &FrontEnd::ProfileSlot::Installed();
    (manager->*set)(value);
    manager->UpdateGame();
}

// The same path for the on/off settings, whose setters take a bool instead of a level.
void StoreFlag(void (cProfileManager::*set)(bool), bool value)
{
    cProfileManager* const manager = &FrontEnd::ProfileSlot::Installed();
    (manager->*set)(value);
    manager->UpdateGame();
}

} // namespace

// The levels rise with the resolution: 640 is 0, 800 is 1 and 1024 is 2. The Resolution table
// further down relies on the same numbering.
void HandleOptions1024Checked()
{
    StoreLevel(&cProfileManager::SetResolution, Level(2));
}
void HandleOptions800Checked()
{
    StoreLevel(&cProfileManager::SetResolution, Level(1));
}
void HandleOptions640Checked()
{
    StoreLevel(&cProfileManager::SetResolution, Level(0));
}
// Model detail uses the same scale, with 2 for high, 1 for medium and 0 for low.
void HandleOptionsHighChecked()
{
    StoreLevel(&cProfileManager::SetModelDetail, Level(2));
}
void HandleOptionsMedChecked()
{
    StoreLevel(&cProfileManager::SetModelDetail, Level(1));
}
void HandleOptionsLowChecked()
{
    StoreLevel(&cProfileManager::SetModelDetail, Level(0));
}
// Each on/off setting has two handlers, one per radio, because a hooked handler takes no argument
// that could tell which radio was checked.
void HandleOptionsFullscreenOnChecked()
{
    StoreFlag(&cProfileManager::SetFullscreen, true);
}
void HandleOptionsFullscreenOffChecked()
{
    StoreFlag(&cProfileManager::SetFullscreen, false);
}
void HandleOptionsInterpolationOnChecked()
{
    StoreFlag(&cProfileManager::SetInterpolation, true);
}
void HandleOptionsInterpolationOffChecked()
{
    StoreFlag(&cProfileManager::SetInterpolation, false);
}
void HandleOptionsMipmappingOnChecked()
{
    StoreFlag(&cProfileManager::SetMipmapping, true);
}
void HandleOptionsMipmappingOffChecked()
{
    StoreFlag(&cProfileManager::SetMipmapping, false);
}
void HandleOptionsParticlesOnChecked()
{
    StoreFlag(&cProfileManager::SetParticles, true);
}
void HandleOptionsParticlesOffChecked()
{
    StoreFlag(&cProfileManager::SetParticles, false);
}

// The first two entries map to levels 0 and 1; every other index, a negative one included, becomes
// level 2, so no level outside 0 to 2 is stored.
void HandleOptionsNetworkUpdateSpeedChanged(int index)
{
    Level const level = index == 0 ? Level(0) : index == 1 ? Level(1) : Level(2);
    StoreLevel(&cProfileManager::SetNetworkUpdateSpeed, level);
}

} // namespace GUI

namespace FrontEnd
{

namespace
{

// A radio button's id and the handler that runs when it is checked. The id also serves to find the
// button when the page is filled.
struct Radio
{
    char const* id;
    void (*handler)();
};

// Three-way radios in the order of the level they stand for: 0, 1, 2.
Radio const Resolution[3] = {{"options - 640 rb", &GUI::HandleOptions640Checked},
                             {"options - 800 rb", &GUI::HandleOptions800Checked},
                             {"options - 1024 rb", &GUI::HandleOptions1024Checked}};
// Low stands first because CheckLevel uses the level as the index; another order would check the
// wrong button.
Radio const Detail[3] = {{"options - low rb", &GUI::HandleOptionsLowChecked},
                         {"options - medium rb", &GUI::HandleOptionsMedChecked},
                         {"options - high rb", &GUI::HandleOptionsHighChecked}};

// On/off pairs: off first, then on.
struct Pair
{
    Radio off, on;
    // True selects the on radio and false the off radio when the page is filled.
    bool (cProfileManager::*get)() const;
};

// In the order the page is filled.
Pair const Flags[4] = {
    {{"options - fs off rb", &GUI::HandleOptionsFullscreenOffChecked},
     {"options - fs on rb", &GUI::HandleOptionsFullscreenOnChecked},
     &cProfileManager::GetFullscreen},
    {{"options - off rb", &GUI::HandleOptionsParticlesOffChecked},
     {"options - on rb", &GUI::HandleOptionsParticlesOnChecked},
     &cProfileManager::GetParticles},
    {{"options - int off rb", &GUI::HandleOptionsInterpolationOffChecked},
     {"options - int on rb", &GUI::HandleOptionsInterpolationOnChecked},
     &cProfileManager::GetInterpolation},
    {{"options - mip off rb", &GUI::HandleOptionsMipmappingOffChecked},
     {"options - mip on rb", &GUI::HandleOptionsMipmappingOnChecked},
     &cProfileManager::GetMipmapping},
};

// A number field and the getter of its setting. Storing what is typed is left to the handlers in
// OptionsFields.
struct Field
{
    char const* id;
    unsigned int (cProfileManager::*get)() const;
};

Field const Fields[5] = {{"options - music volume le", &cProfileManager::GetMusicVolume},
                         {"options - effects volume le", &cProfileManager::GetSoundEffectsVolume},
                         {"options - host port le", &cProfileManager::GetNetworkHostPort},
                         {"options - client port le", &cProfileManager::GetNetworkClientPort},
                         {"options - udp port le", &cProfileManager::GetNetworkUDPPort}};

// A key button and the getter of its binding. The getter belongs to the profile and not to the
// manager, so these need a selected profile.
struct KeyButton
{
    char const* id;
    Input::cInputEvent* (cProfile::*get)() const;
};

KeyButton const Keys[10] = {{"options - forward pb", &cProfile::GetMoveForward},
                            {"options - backward pb", &cProfile::GetMoveBackward},
                            {"options - left pb", &cProfile::GetMoveLeft},
                            {"options - right pb", &cProfile::GetMoveRight},
                            {"options - gag pb", &cProfile::GetGag},
                            {"options - search pb", &cProfile::GetSearch},
                            {"options - boost pb", &cProfile::GetBoost},
                            {"options - chat pb", &cProfile::GetChat},
                            {"options - rotright pb", &cProfile::GetRotateRight},
                            {"options - rotleft pb", &cProfile::GetRotateLeft}};

// Shared by hooking and filling, so that both look for the same box.
char const* const SpeedBox = "options - network update speed cb";

// Callers must check the result for null, which stands for a button the loaded page does not have.
GUI::ZBRadioButton* RadioButton(char const* id)
{
    return GUI::ZBMenu::GetMenu()->widget<GUI::ZBRadioButton>(id);
}

void Hook(Radio const& radio)
{
    if (GUI::ZBRadioButton* const button = RadioButton(radio.id))
        button->checked.hook(radio.handler);
}

// Checks the radio standing for value; a value outside 0..2 checks none.
void CheckLevel(Radio const (&radios)[3], int value)
{
    // The value is used as an array index below, so anything else would read past the table.
    if (value < 0 || value > 2)
        return;
    if (GUI::ZBRadioButton* const button = RadioButton(radios[value].id))
        button->setChecked();
}

} // namespace

// Attaches only the radios and the speed box; the number fields and key buttons are not hooked
// here. It looks the widgets up by id, so the page must be loaded before the call, or nothing is
// attached.
void HookOptionsPage()
{
    for (Radio const& r : Resolution)
        Hook(r);
    for (Radio const& r : Detail)
        Hook(r);
    for (Pair const& p : Flags)
    {
        Hook(p.on);
        Hook(p.off);
    }
    if (auto* const box = GUI::ZBMenu::GetMenu()->widget<GUI::ZBComboBox>(SpeedBox))
        box->indexChanged.hook(&GUI::HandleOptionsNetworkUpdateSpeedChanged);
}

void UpdateOptionsPage()
{
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    try
    {
        cProfileManager* const manager = &ProfileSlot::Installed();
        // Read before any widget is touched, although only the key buttons at the end use it: if
        // no profile is selected, this throws while the page is still unchanged.
        cProfile* const profile = manager->GetSelectedProfile();
        CheckLevel(Resolution, manager->GetResolution());
        CheckLevel(Detail, manager->GetModelDetail());
        for (Pair const& p : Flags)
        {
            // Reads the setting anew: checking a radio may have stored it.
            if (GUI::ZBRadioButton* const button =
                    RadioButton((manager->*p.get)() ? p.on.id : p.off.id))
                button->setChecked();
        }
        // Must come before the two port calls below, which read the field's text and not the
        // setting. A stored client port of 80 is first shown as "80"; then the call turns both
        // field and setting into 1024.
        for (Field const& f : Fields)
            if (auto* const field = menu->widget<GUI::ZBLineEdit>(f.id))
                field->setText(std::to_string((manager->*f.get)()));
        // The bounded ports show their bound at once, as when a field is
        // left: typing alone does not rewrite them.
        GUI::HandleOptionsClientPortLeft();
        GUI::HandleOptionsUDPPortLeft();
        // The level serves directly as the index, the reverse of what
        // HandleOptionsNetworkUpdateSpeedChanged does for 0, 1 and 2.
        if (auto* const box = menu->widget<GUI::ZBComboBox>(SpeedBox))
            box->setSelectedIndex(static_cast<unsigned int>(manager->GetNetworkUpdateSpeed()));
        // Shows the name of each bound key on its button, taken from the selected profile; a
        // button the page lacks is skipped.
        for (KeyButton const& k : Keys)
            if (auto* const button = menu->widget<GUI::ZBPushButton>(k.id))
                button->setText(GUI::KeybindingName((profile->*k.get)()));
    }
    catch (...)
    {
        // Without a selected profile the page keeps what it shows.
    }
}

} // namespace FrontEnd
