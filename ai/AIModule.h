// c_AIMODULE: the root of the computer players. It owns the AI players of
// the running match and the knowledge base they share, runs one AI tick per
// in-game frame (events, knowledge refresh, every player's decision cycle)
// and hands each AI player's pending input to the game on request. The game
// holds one by value and drives it only through GameToAI.
//
// States: stopped and empty after construction; set up once it has the game,
// its highway and its players; running from GameProvide_StartTheGame (with a
// game set) until ClearAllData. While stopped the tick does nothing. Each
// tick hands the time since the tick before to every player's steering.
//
// Players are named by slot id (0 to 7); CreateAIPlayer refuses an id of 8 or
// more, since the slot maps have eight entries. The route builder's two
// operations (KB_GetOptimalPath, MakeRouteFile) work on the highway outside
// a match; nothing in the game calls them.
#pragma once

#include "ai/AIKnowledgeBase.h"
#include "ai/AIPlayerData.h"
#include "ai/Player.h"

#include <string>
#include <vector>

class c_AIMODULE
{
public:
    c_AIMODULE();

    void GameProvide_GameInfoPointer(void* game);
    bool CreateAIPlayer(s_CREATEAIDATA data, unsigned id);
    void GameProvide_StartTheGame();
    void BuildAIMapping();
    bool CheckPlayerIDMatch(unsigned id, unsigned* index) const;
    void GameProvide_GetPlayerInput(unsigned id, double* rightTurn, double* leftTurn, int* forward,
                                    int* backward, int* left, int* right, int* search, int* boost,
                                    int* gag);
    void ClearAllData();

    // Inspection: by AI index; nothing for a bad index or a null output.
    void GameProvide_GetPlayerDesireData(int aiIndex, s_AIPDESIRES* out) const;
    void GameProvide_GetPlayerItemData(int aiIndex, std::vector<unsigned short>* needed,
                                       std::vector<unsigned short>* collected) const;
    void GameProvide_GetPlayerMemoryData(int aiIndex, int kind,
                                         c_PLAYER::s_AIM_LASTSEENSPOT* out) const;
    void GameProvide_GetPlayerPersonalityData(int aiIndex, s_AIPATTRIBUTES* out) const;
    void GameProvide_GetPlayerPlanData(int aiIndex, int* plan, int* desire, int* step) const;
    bool GameProvide_GetHighwayConnection(unsigned waypoint, unsigned connection, double* x1,
                                          double* y1, double* x2, double* y2) const;

    // Knowledge base.
    void KB_AddAndInitPlayerDistanceSlot();
    void KB_UpdateKnowledgeBase();
    unsigned KB_AddHighwayNode(double x, double y);
    void KB_ClearOutHotSpotInfo();
    bool KB_ConstructHighway();
    // The same from a given file (tests, tools). A file is read once: every
    // later match of this module copies what that read gave, or keeps the
    // level's nodes again without another word when it could not be read.
    bool KB_ConstructHighway(std::string const& path);
    // Reads the waypoint file (AI_NODE_HIGHWAY_FILE) now, so that the first
    // match's set-up only copies it; the highway itself is not touched.
    bool KB_ReadHighwayAhead();

    // The AI tick.
    void UpdateAI();
    void EvaluateDesires();
    void MessageAnnounce_TrickActivated(unsigned trick, unsigned playerId);
    void MessageAnnounce_TOTMoved(double x, double y);
    void MessageAnnounce_GotItem(unsigned playerId, int kind, double x, double y);
    void MessageAnnounce_GotGag(unsigned playerId, double x, double y);

    // Route builder.
    void KB_GetOptimalPath(unsigned depth, std::vector<unsigned> route, unsigned target,
                           s_AIWPPATHS* best, double distance);
    void MakeRouteFile();
    // The listing MakeRouteFile writes, to any stream.
    void WriteRouteListing(std::ostream& out) const;

    std::vector<c_PLAYER> m_AIPlayers;
    s_AIKNOWLEDGEBASE m_KB;
    bool m_Stopped;

private:
    // The clock at the last tick, once there was one (the frame length).
    unsigned m_LastTickMs = 0;
    bool m_Ticked = false;
    // The last waypoint file read, whether it could be, and what it held.
    std::string m_ReadHighwayPath;
    bool m_ReadHighwayGood = false;
    std::vector<s_AIMAPWAYPOINTS> m_ReadHighway;

    // Reads `path` into m_ReadHighway unless it is the file read last; a
    // file that failed is not read (nor reported) again.
    bool ReadHighway(std::string const& path);

    // Re-reads the game's player list and slot map, and sizes the tables to
    // it, so that a player who left is never read through a stale pointer.
    void RefreshPlayers();
};
