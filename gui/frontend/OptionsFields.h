// The options page's five number fields (music and effects volume, host,
// client and UDP port). Each handler reads one unsigned decimal number from
// the field's text as a string stream does (leading blanks skipped, the
// rest ignored, 0 when none can be read or it does not fit 32 bits),
// applies the field's bound, writes the value back into the field when the
// field exists, stores it in the profile manager and applies the settings.
#pragma once

#include <string>

namespace GUI
{

unsigned int ReadOptionNumber(std::string const& text);

void HandleOptionsMusicChanged(std::string const& text);
void HandleOptionsEffectsChanged(std::string const& text);
void HandleOptionsHostPortChanged(std::string const& text);
void HandleOptionsClientPortChanged(std::string const& text);
void HandleOptionsUDPPortChanged(std::string const& text);

// The bounded client and UDP port fields while the player types: each
// keystroke stores the bounded value but leaves the text as typed, so a
// port can be typed digit by digit. The bound shows in the field when the
// field is left or the page closes and when the page is filled: the ...Left
// handlers bound the field's text as the handlers above do (nothing when
// the field and the setting already hold the bounded value).
void HandleOptionsClientPortTyped(std::string const& text);
void HandleOptionsUDPPortTyped(std::string const& text);
void HandleOptionsClientPortLeft();
void HandleOptionsUDPPortLeft();

} // namespace GUI
