// How each machine shows the planted whoopie-cushion traps: a trap is
// disguised as an item station of its own random colour, except to the
// player who planted it and to a protected player (both see it pink); under
// the eclipse trick every trap is grey like the item stations. The game
// object's eclipse question and trap update forward here with its players,
// item stations and traps.
#pragma once

#include <map>
#include <vector>

class BasicPlayer;
class Station;

namespace traps
{

// True when that player is in the map, is not immune (BasicPlayer::Immunity) and
// the first item station is grey; false without item stations.
bool IsUnderTotalEclipse(std::map<int, BasicPlayer*> const& players,
                         std::vector<Station*> const& stations, int id);

// Recolours every trap for the local player; null entries are skipped.
void UpdateWhoopieColors(std::map<int, BasicPlayer*> const& players,
                         std::vector<Station*> const& stations, std::vector<Station*> const& traps,
                         int localId);

} // namespace traps
