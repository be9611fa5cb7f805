/*
 * Finds hot-spot lists by kind, player indices by slot and stored routes by waypoint pair, and
 * answers an out-of-range key with null or a fallback.
 */
#include "ai/AIKnowledgeBase.h"

std::vector<s_AIK_HOTSPOTINFO>* s_AIK_HOTSPOTDATA::ListOfKind(int kind)
{
    switch (kind)
    {
    case 0:
        return &itemKind0;
    case 1:
        return &itemKind1;
    case 2:
        return &itemKind2;
    case 3:
        return &itemKind3;
    case 4:
        return &itemKind4;
    case 5:
        return &itemKind5;
    case 6:
        return &gagStations;
    case 7:
        return &doors;
    case 8:
        return &dropBox;
    default:
        return nullptr;
    }
}

std::vector<s_AIK_HOTSPOTINFO> const* s_AIK_HOTSPOTDATA::ListOfKind(int kind) const
{
    // Casting const away is harmless here: the other overload just takes addresses, and the result
    // is const again.
    return const_cast<s_AIK_HOTSPOTDATA*>(this)->ListOfKind(kind);
}

void s_AIK_HOTSPOTDATA::Clear()
{
    // The result is used unchecked, so ListOfKind must have a list for each kind from 0 to 8.
    for (int k = 0; k <= 8; ++k)
        ListOfKind(k)->clear();
}

unsigned s_AIKNOWLEDGEBASE::PlayerIndexOfSlot(unsigned slot, unsigned fallback) const
{
    return slot < slotToPlayerIndex.size() ? slotToPlayerIndex[slot] : fallback;
}

s_AIWPPATHS const* s_AIKNOWLEDGEBASE::Route(unsigned a, unsigned b) const
{
    if (a >= highway.size() || b >= highway[a].paths.size())
        return nullptr;
    return &highway[a].paths[b];
}
