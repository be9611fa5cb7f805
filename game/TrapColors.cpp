/*
 * Works out once whether the local player is under the eclipse, then tints trap by trap from that
 * answer, the trap's owner and the player's immunity.
 */
#include "game/TrapColors.h"

#include "game/BasicPlayer.h"
#include "game/Station.h"

namespace traps
{

namespace
{
BasicPlayer const* Find(std::map<int, BasicPlayer*> const& players, int id)
{
    auto const found = players.find(id);
    return found != players.end() ? found->second : nullptr;
}

} // namespace

bool IsUnderTotalEclipse(std::map<int, BasicPlayer*> const& players,
                         std::vector<Station*> const& stations, int id)
{
    BasicPlayer const* const player = Find(players, id);
    if (!player || (player->mEffectFlags & BasicPlayer::Immunity))
        return false;
    if (stations.empty() || !stations.front())
        return false;
    // The first station stands for all of them; the tint of its arrow is what tells of the eclipse
    // here.
    return stations.front()->IsGrayScale();
}

void UpdateWhoopieColors(std::map<int, BasicPlayer*> const& players,
                         std::vector<Station*> const& stations, std::vector<Station*> const& traps,
                         int localId)
{
    bool const eclipse = IsUnderTotalEclipse(players, stations, localId);
    BasicPlayer const* const local = Find(players, localId);
    for (Station* trap : traps)
    {
        if (!trap)
            continue;
        if (local &&
            (trap->m_WhoopieOwner == localId || (local->mEffectFlags & BasicPlayer::Immunity)))
            trap->ConvertToPink();
        else
            trap->SetColor(trap->m_Color);
        // Grey comes last because ConvertToGrayScale mixes it from the tint just set. SetColor
        // above also undoes the grey of an earlier call, so a disguised trap regains its colour
        // once the eclipse ends.
        if (eclipse)
            trap->ConvertToGrayScale();
    }
}

} // namespace traps
