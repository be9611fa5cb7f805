// The computer players' shared picture of the match: the waypoint network,
// the game and its players, the slot maps, every player's position and the
// distances from each AI player, and the level's hot spots by kind. The AI
// module holds one by value; every AI player keeps a pointer to it.
//
// Three ways to name a player: its slot id (0 to 7, the game's player id),
// its game-player index (position in gamePlayers, ascending slot id) and its
// AI index (position in the module's list of AI players). The two slot maps
// turn the first into the others; readers check every index against the
// sizes actually held.
//
// Hot-spot kinds: 0 to 5 the item stations by the AI's item kind, 6 gag
// stations, 7 trick-or-treat doors, 8 the drop box.
#pragma once

#include "ai/AIMapWaypoints.h"

#include <vector>

struct s_AIMAPPOINT
{
    double x = 0.0;
    double y = 0.0;
};

// One hot spot as the AI sees it.
struct s_AIK_HOTSPOTINFO
{
    // Distance from each AI player, by AI index.
    std::vector<double> aiDistances;
    double x = 0.0;
    double y = 0.0;
    int kind = 0;
};

struct s_AIK_HOTSPOTDATA
{
    s_AIK_HOTSPOTDATA() = default;
    ~s_AIK_HOTSPOTDATA() = default;

    // The list of a kind 0 to 8; null for any other kind.
    std::vector<s_AIK_HOTSPOTINFO>* ListOfKind(int kind);
    std::vector<s_AIK_HOTSPOTINFO> const* ListOfKind(int kind) const;
    void Clear();

    std::vector<s_AIK_HOTSPOTINFO> itemKind0;
    std::vector<s_AIK_HOTSPOTINFO> itemKind1;
    std::vector<s_AIK_HOTSPOTINFO> itemKind2;
    std::vector<s_AIK_HOTSPOTINFO> itemKind3;
    std::vector<s_AIK_HOTSPOTINFO> itemKind4;
    std::vector<s_AIK_HOTSPOTINFO> itemKind5;
    std::vector<s_AIK_HOTSPOTINFO> gagStations;
    std::vector<s_AIK_HOTSPOTINFO> doors;
    std::vector<s_AIK_HOTSPOTINFO> dropBox;
};

struct s_AIKNOWLEDGEBASE
{
    std::vector<s_AIMAPWAYPOINTS> highway;
    // The game (an AIGamePort), not owned; null until the module is given it.
    void* game = nullptr;
    // The game's players (AIPlayerView*) in ascending slot id, not owned.
    std::vector<void*> gamePlayers;
    std::vector<unsigned> slotToAIIndex;
    std::vector<unsigned> slotToPlayerIndex;
    std::vector<s_AIMAPPOINT> playerPositions;
    std::vector<std::vector<double>> playerDistances;
    s_AIK_HOTSPOTDATA hotSpots;

    // slotToPlayerIndex[slot], or `fallback` for a slot the map lacks.
    unsigned PlayerIndexOfSlot(unsigned slot, unsigned fallback = 0) const;
    // The stored route from waypoint a to waypoint b; null when either is out
    // of range or the waypoint holds no such entry (an empty route, then).
    s_AIWPPATHS const* Route(unsigned a, unsigned b) const;
};
