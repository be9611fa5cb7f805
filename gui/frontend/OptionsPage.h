// The options page's radios, its network-speed combo box and the fill that
// sets the whole page from the game settings. Every radio stores its one
// value in the profile manager and applies the settings at once; there is
// no confirm step. UpdateOptionsPage checks the radios, writes the number
// fields (their own handlers then bound and store the text again) and the
// ten key-binding captions; a missing widget is skipped, and with no
// selected profile nothing on the page changes. Main thread only.
#pragma once

namespace GUI
{

void HandleOptions1024Checked();
void HandleOptions800Checked();
void HandleOptions640Checked();
void HandleOptionsHighChecked();
void HandleOptionsMedChecked();
void HandleOptionsLowChecked();
void HandleOptionsFullscreenOnChecked();
void HandleOptionsFullscreenOffChecked();
void HandleOptionsInterpolationOnChecked();
void HandleOptionsInterpolationOffChecked();
void HandleOptionsMipmappingOnChecked();
void HandleOptionsMipmappingOffChecked();
void HandleOptionsParticlesOnChecked();
void HandleOptionsParticlesOffChecked();

// Index 0 is low, 1 medium, anything else high.
void HandleOptionsNetworkUpdateSpeedChanged(int index);

} // namespace GUI

namespace FrontEnd
{

// Connects the radios and the combo box of the options page to the
// handlers above (the number fields and key buttons are wired elsewhere).
void HookOptionsPage();
// What the menu runs as GUI::UpdateOptionsPage; never throws.
void UpdateOptionsPage();

} // namespace FrontEnd
