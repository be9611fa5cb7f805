// Widget ids and picture paths of the in-game HUD, shared by the sources of
// cHUD only (the class is split over several files).
#pragma once

#include "game/model/GagCatalogue.h"

#include <string>

namespace hud_names
{
inline std::string const INVENTORY_LABEL_PREFIX = "ingame - inventory ";
inline std::string const INVENTORY_IMAGE_PREFIX = "resources/gui/hud-";
inline std::string const INVENTORY_IMAGE_POSTFIX = "-item.png";
inline std::string const GAG_LABEL_NAME = "ingame - cur gag lbl";
inline std::string const GAG_IMAGE_PREFIX = "resources/gui/gag-";
inline std::string const GAG_IMAGE_POSTFIX = ".png";
inline std::string const BOOST_METER_NAME = "ingame - boost progbar";
inline std::string const TIMELEFT_LABEL_NAME = "ingame - cur time lbl";
inline std::string const CHAT_NAME_PREFIX = "ingame - chat message ";
inline std::string const ITEM_IMAGE_PREFIX = "resources/gui/items/";
inline std::string const PIE_FILLING = "resources/gui/piefilling.png";
inline std::string const CHAT_BUFFER_NAME = "ingame - chat buffer";
inline std::string const MINI_MAP_NAME = "ingame - minimap lbl";
inline std::string const MINI_MAP_STATION_PREFIX = "resources/hotspots/minimap";
inline std::string const TIMER_EFFECT_IMAGE_PREFIX = "resources/gui/timer/";

// The HUD's icon of a gag, from its catalogue row; "none" for any number
// that is no gag.
inline std::string GagPicture(int gag)
{
    return GAG_IMAGE_PREFIX + (IsGag(gag) ? GagCatalogue[gag].hudWord : "none") + GAG_IMAGE_POSTFIX;
}
} // namespace hud_names
