/*
 * The game's way into the computer players: thin calls that forward to the AI module and do
 * nothing when it is null. Set-up hands over the game pointer, the highway and the players before
 * InitAI_SetupForGameStart; after that the game calls UpdateAI for the tick and QueryPlayerInput
 * for a player's keys. The GetSelectedPlayer functions copy out a player's inner state for
 * inspection, by AI index and not by slot id.
 */
#include "ai/GameToAI.h"

#include "ai/AIGamePort.h"

namespace GameToAI
{

// The module is fetched from the game itself, so the game must already own one; otherwise the call
// has no effect.
void InitAI_SetGamePointer(AIGamePort* game)
{
    if (!game)
        return;
    c_AIMODULE* module = game->AIModule();
    if (module)
        module->GameProvide_GameInfoPointer(static_cast<void*>(game));
}

void ConstructTheNodeHighway(c_AIMODULE* module, std::vector<math::vector<double, 2>>* nodes)
{
    if (!module || !nodes)
        return;
    // The level's nodes go in before the highway is built, because they are what it keeps when the
    // waypoint file cannot be read.
    for (math::vector<double, 2> const& p : *nodes)
        module->KB_AddHighwayNode(p[0], p[1]);
    module->KB_ConstructHighway();
}

void ReadTheNodeHighwayAhead(c_AIMODULE* module)
{
    if (module)
        module->KB_ReadHighwayAhead();
}

s_CREATEAIDATA DefaultCreationData()
{
    // The rating enum names no values, but its fixed int base makes any int a valid one, so these
    // casts are well defined.
    typedef s_CREATEAIDATA::e_RATING R;
    s_CREATEAIDATA d;
    d.gagUseRating = R(4);
    d.secondRating = R(2);
    d.doorRating = R(1);
    d.dropOffRating = R(2);
    d.fifthRating = R(2);
    d.neededItemLimit = 9;
    d.ratingList = {R(2), R(2), R(2), R(2)};
    d.listReadRating = R(3);
    d.seventhRating = R(2);
    d.gagStationRating = R(4);
    d.value = 30.0;
    return d;
}

// The two unnamed numbers are ignored. False means there is no module or it refused the player, as
// it does for an id of 8 or more.
bool CreateANewAIPlayer(c_AIMODULE* module, unsigned id, unsigned short, unsigned short)
{
    if (!module)
        return false;
    return module->CreateAIPlayer(DefaultCreationData(), id);
}

void InitAI_SetupForGameStart(c_AIMODULE* module)
{
    if (module)
        module->GameProvide_StartTheGame();
}

void QueryPlayerInput(c_AIMODULE* module, unsigned id, s_AIINPUT* out)
{
    if (!out)
        return;
    // Everything starts at zero, so a null module, or one that writes nothing for this id, yields
    // released keys and no turn instead of leftovers from the last query.
    double r = 0.0;
    double l = 0.0;
    int forward = 0, backward = 0, left = 0, right = 0, search = 0, boost = 0, gag = 0;
    if (module)
        module->GameProvide_GetPlayerInput(id, &r, &l, &forward, &backward, &left, &right, &search,
                                           &boost, &gag);
    // At most one turn direction is passed on, and right wins: 0.02 right with 0.01 left becomes
    // 0.02 right and 0 left.
    if (r > 0.0)
    {
        out->turnRight = r;
        out->turnLeft = 0.0;
    }
    else if (l > 0.0)
    {
        out->turnLeft = l;
        out->turnRight = 0.0;
    }
    else
        out->turnLeft = out->turnRight = 0.0;
    out->boost = boost > 0;
    out->search = search > 0;
    out->useGag = gag > 0;
    out->moveForward = forward > 0;
    out->moveBackward = backward > 0;
    out->moveLeft = left > 0;
    out->moveRight = right > 0;
}

void UpdateAI(c_AIMODULE* module)
{
    if (module)
        module->UpdateAI();
}

void ClearEverything(c_AIMODULE* module)
{
    if (module)
        module->ClearAllData();
}

void GetHighwayNodes(s_APPSTUFF*) {}

void GetSelectedPlayerDesireInfo(c_AIMODULE* module, unsigned aiIndex, s_AIPDESIRES* out)
{
    if (module)
        module->GameProvide_GetPlayerDesireData(static_cast<int>(aiIndex), out);
}

void GetSelectedPlayerItemInfo(c_AIMODULE* module, unsigned aiIndex,
                               std::vector<unsigned short>* needed,
                               std::vector<unsigned short>* collected)
{
    if (module)
        module->GameProvide_GetPlayerItemData(static_cast<int>(aiIndex), needed, collected);
}

void GetSelectedPlayerMemoryInfo(c_AIMODULE* module, unsigned aiIndex, int kind, bool* seen,
                                 double* x, double* y, double* distance)
{
    // The index is checked here as well as in the module, because m_AIPlayers is indexed directly
    // below.
    if (!module || aiIndex >= module->m_AIPlayers.size() || kind < 0 || kind > 8)
        return;
    c_PLAYER::s_AIM_LASTSEENSPOT spot;
    module->GameProvide_GetPlayerMemoryData(static_cast<int>(aiIndex), kind, &spot);
    // A player whose memory has no entry for this kind leaves the outputs untouched, so callers
    // should set them beforehand.
    if (module->m_AIPlayers[aiIndex].m_Memory.m_LastSeenSpots.size() <= static_cast<unsigned>(kind))
        return;
    if (seen)
        *seen = spot.seen;
    if (x)
        *x = spot.x;
    if (y)
        *y = spot.y;
    if (distance)
        *distance = spot.distance;
}

void GetSelectedPlayerPersonalityInfo(c_AIMODULE* module, unsigned aiIndex, s_AIPATTRIBUTES* out)
{
    if (module)
        module->GameProvide_GetPlayerPersonalityData(static_cast<int>(aiIndex), out);
}

void GetSelectedPlayerPlanInfo(c_AIMODULE* module, unsigned aiIndex, int* plan, int* desire,
                               int* step)
{
    if (module)
        module->GameProvide_GetPlayerPlanData(static_cast<int>(aiIndex), plan, desire, step);
}

} // namespace GameToAI
