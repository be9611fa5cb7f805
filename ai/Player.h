// c_PLAYER: one computer player as the AI sees it, made of five layers held
// by value:
//   personality  - the ratings it was made with and the desire levels of
//                  this tick;
//   sensory      - its position and the distance class of players and spots;
//   reflex       - the turn and keys it presses in the next game frame;
//   memory       - the items it still needs, the last spot seen of each
//                  hot-spot kind, the plan with its desire and step, timers;
//   plan         - the tasks that walk it over the waypoint network and
//                  along local paths round the walls, and the local search.
// Once per AI tick the module runs EvaluateDesires, AdjustPlans,
// CarryOutCurrentPlan and, while a gag is in play, EvaluateGagUse.
//
// Players are plain values: the module keeps them in a std::vector, copies
// them as it grows, and names them by slot id, never by address. Every
// player points at the module's knowledge base; the game-player index of a
// player is slotToPlayerIndex[m_ID].
//
// Plan codes: 255 none, 100 search, 0 to 8 go to the remembered spot of that
// hot-spot kind. Every loop of the local search and the wall tracing is
// bounded; a local search that cannot get past an obstacle gives up its plan
// and the player is relocated by the game. A walk that makes no progress
// computes its path again when the path-recheck timer runs out.
//
// Steering does not depend on the frame length: the reflex layer turns by at
// most what the last frame's length allows (a turn of 0.033 per 33 ms, half a
// turn a second) and never past the goal, and walks once the goal lies
// within a fixed angle of its facing. A point of a path is reached when the
// player's last step passed within its arrival window, so a long step
// cannot overshoot it.
#pragma once

#include "ai/AIKnowledgeBase.h"
#include "ai/AIPlayerData.h"
#include "ai/AITalkToGame.h"

#include <vector>

// A computer player's attributes: the creation ratings, each kept in 16 bits.
struct s_AIPATTRIBUTES
{
    unsigned short gagUseRating = 0;
    unsigned short secondRating = 0;
    unsigned short doorRating = 0;
    unsigned short dropOffRating = 0;
    unsigned short fifthRating = 0;
    unsigned short neededItemLimit = 0;
    std::vector<unsigned short> ratingList;
    unsigned short listReadRating = 0;
    unsigned short seventhRating = 0;
    unsigned short gagStationRating = 0;
    double value = 0.0;
};

// Desire levels 0 to 10 by hot-spot kind.
struct s_AIPDESIRES
{
    std::vector<int> levels; // kinds 0 to 6; entries 7 and 8 stay 0
    int doorLevel = 0;
    std::vector<int> playerLevels;
    int dropBoxLevel = 0;
};

// A straight wall edge; an edge and its reverse are different edges.
struct s_AIEDGE
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

class c_PLAYER
{
public:
    typedef aiplayer::e_GAGTYPES e_GAGTYPES;
    // Distance class: 0 not evaluated, 1 far, 2 near, 3 close.
    enum e_PROXIMITY : int
    {
    };
    typedef AITalkToGame::Timer Timer;

    class c_PERSONALITY
    {
    public:
        void SetAllAttributes(s_CREATEAIDATA data);
        void ResetCurrentAttributes();
        void ResetDesires(int players);

        s_AIPATTRIBUTES m_BaseAttributes;
        s_AIPATTRIBUTES m_CurrentAttributes;
        s_AIPDESIRES m_Desires;
        bool m_WholeListKnown = false;
    };

    struct s_AIM_PLARKLISTITEM
    {
        int kind = 0;
        int value = 0;
    };

    struct s_AIM_LASTSEENSPOT
    {
        double distance = 69.0;
        double x = 0.0;
        double y = 0.0;
        bool seen = false;
    };

    class c_MEMORY
    {
    public:
        void InitializePlan();
        void ResetLastSpotsSeen();
        void UpdateLastSpotSeen(int kind, double x, double y, double distance);
        void GetMemorizedSpotInfo(int kind, s_AIM_LASTSEENSPOT* out) const;
        // The remembered spot of a kind 0 to 8, or null.
        s_AIM_LASTSEENSPOT* Spot(int kind);

        std::vector<s_AIM_PLARKLISTITEM> m_NeededItems;
        std::vector<s_AIM_PLARKLISTITEM> m_CollectedItems;
        std::vector<s_AIM_LASTSEENSPOT> m_LastSeenSpots;
        int m_PlanCode = 255;
        int m_PlanDesire = 0;
        int m_PlanStep = 0;
        Timer m_SearchKeyTimer{0};
        Timer m_PathRecheckTimer{0};
        Timer m_ChaseTimer{0};
    };

    class c_SENSORY
    {
    public:
        void Initialize();
        void SetThresholds(double close, double near);
        int EvaluateADistance(double distance) const;
        void EvaluatePlayer(unsigned index, double distance);
        int EvaluateHotSpot(int kind, unsigned index, double distance);
        int GetPlayerEvaluation(unsigned index) const;
        unsigned FindClosestWaypoint(s_AIKNOWLEDGEBASE const* kb, double x, double y) const;

        std::vector<e_PROXIMITY> m_PlayerProximity;
        std::vector<e_PROXIMITY> m_HotSpotProximity[9];
        double m_NearThreshold = 0.0;
        double m_CloseThreshold = 0.0;
        double m_PositionX = 0.0;
        double m_PositionY = 0.0;
        // Where the player stood at the tick before (its last step runs
        // from there to the position); m_HasPrevious is clear until then.
        double m_PreviousX = 0.0;
        double m_PreviousY = 0.0;
        bool m_HasPrevious = false;
        bool m_Placed = false;
        // Moves the position to (x, y), keeping the old one as the previous.
        void MoveTo(double x, double y);
        // Whether the last step passed within `radius` of (x, y): the step's
        // segment, or the position alone when there is no step yet or the
        // step is longer than a walk can be (a relocation).
        bool StepReached(double x, double y, double radius) const;
    };

    class c_REFLEX
    {
    public:
        void Initialize();
        void QueryInput(double* turnPositive, double* turnNegative, int* up, int* down, int* left,
                        int* right, int* action, int* boost, int* gag);
        void GetMeToThisPosition(s_AIKNOWLEDGEBASE* kb, unsigned index, c_SENSORY* sensory,
                                 double x, double y);
        // The second half of the steering rule: walk (and maybe boost) when
        // the turn t is strictly inside +-0.033, turn by t in any case. The
        // turn pressed is t scaled by the frame length (m_FrameMs over
        // NominalFrameMs) and, with a `limit` of 0 or more, no larger than
        // that angle (in half turns, the unit of a turn) so it cannot turn
        // past the goal.
        void SteerWithTurn(s_AIKNOWLEDGEBASE* kb, unsigned index, double t, double limit = -1.0);
        // Sets the length of the frame the next turn is pressed for, in
        // milliseconds; kept within 1 .. LongestFrameMs.
        void SetFrameLength(double ms);
        bool EnterSearchSequence(s_AIKNOWLEDGEBASE* kb, unsigned index, Timer* keyTimer);
        void DropItemsInDropBox() { m_Action = 1; }
        void GetHotSpotItem() { m_Action = 1; }
        void UseMyGag() { m_UseGag = 1; }

        double m_TurnPositive = 0.0;
        double m_TurnNegative = 0.0;
        int m_Action = 0;
        int m_Boost = 0;
        int m_UseGag = 0;
        int m_Up = 0;
        int m_Left = 0;
        int m_Right = 0;
        bool m_Boosting = true;
        int m_Down = 0;

        // The frame length the turn rule's numbers are made for, and the
        // longest frame a turn is scaled to (a longer one is a hitch).
        static constexpr double NominalFrameMs = 33.0;
        static constexpr double LongestFrameMs = 330.0;
        double m_FrameMs = NominalFrameMs;
    };

    class c_PLAN
    {
    public:
        // The give-up rules beyond the route list limit: a local search that
        // has run this many passes (the player is relocated), and a walk
        // whose path had to be computed again this many times in a row
        // without reaching a point (the plan ends, the player stays).
        static constexpr unsigned MaxSearchPasses = 60;
        static constexpr unsigned MaxRechecksWithoutProgress = 4;
        // Tracing steps per branch and the route list limit of the search.
        static constexpr int MaxTraceSteps = 12;
        static constexpr std::size_t MaxNewRoutes = 20;
        // The drop-box task walks on from the end of its route when the drop
        // box lies farther than this, in two steps of its own.
        static constexpr double DropBoxReach = 1.5;
        static constexpr int FinalApproachSearch = 10;
        static constexpr int FinalApproachWalk = 11;

        void ResetCount();
        void HandleGettingStuck(c_MEMORY* memory);

        bool LP_Task_FollowHighway(s_AIKNOWLEDGEBASE* kb, unsigned index, c_MEMORY* memory,
                                   c_SENSORY* sensory, c_REFLEX* reflex, bool wide);
        bool LP_Task_FollowLocalPathing(s_AIKNOWLEDGEBASE* kb, unsigned index, c_MEMORY* memory,
                                        c_SENSORY* sensory, c_REFLEX* reflex, double tx, double ty,
                                        bool wide, bool onHighway);
        void GetToHotSpot(s_AIKNOWLEDGEBASE* kb, unsigned index, c_MEMORY* memory,
                          c_SENSORY* sensory, c_REFLEX* reflex);
        void GetToDropBox(s_AIKNOWLEDGEBASE* kb, unsigned index, c_PERSONALITY* personality,
                          c_MEMORY* memory, c_SENSORY* sensory, c_REFLEX* reflex);
        void Search(s_AIKNOWLEDGEBASE* kb, unsigned index, c_MEMORY* memory, c_SENSORY* sensory,
                    c_REFLEX* reflex);
        unsigned GetASpotToGoTo(s_AIKNOWLEDGEBASE* kb);
        void ChasePlayer(s_AIKNOWLEDGEBASE* kb, unsigned index, unsigned chased, c_MEMORY* memory,
                         c_SENSORY* sensory, c_REFLEX* reflex);

        // Local path finding round the walls; one pass per call.
        bool LP_LocalPathFind(s_AIKNOWLEDGEBASE* kb, unsigned index, c_MEMORY* memory, double fromX,
                              double fromY, double toX, double toY);
        bool LP_HandleApproachCollision(s_AIKNOWLEDGEBASE* kb, c_MEMORY* memory,
                                        std::vector<s_AIMAPPOINT>* route, double stopX,
                                        double stopY, double targetX, double targetY, double radius,
                                        unsigned box, unsigned c1, unsigned c2, unsigned c3,
                                        double n1x, double n1y, double n2x, double n2y);
        bool LP_CheckBranchRoute(s_AIKNOWLEDGEBASE* kb, std::vector<s_AIMAPPOINT>* branch,
                                 double fromX, double fromY, double branchX, double branchY,
                                 double targetX, double targetY, double radius, double nx,
                                 double ny, unsigned box, unsigned corner, unsigned secondCorner);
        void LP_OptimizePath(s_AIKNOWLEDGEBASE* kb, std::vector<s_AIMAPPOINT>* route,
                             std::vector<s_AIMAPPOINT>* path);

        // Wall tracing: one step round the outline of the wall boxes.
        bool LP_TraceTheWalls(s_AIKNOWLEDGEBASE* kb, unsigned* box, unsigned* corner,
                              double targetX, double targetY, double radius, bool direction,
                              double* endX, double* endY, double* normalX, double* normalY,
                              std::vector<s_AIMAPPOINT>* branch, bool* done);
        static bool LP_GetTracingDirection(unsigned a, unsigned b);
        bool LP_CheckCollisionWithExistingEdges(s_AIEDGE edge) const;

        unsigned m_CurrentWaypoint = 0;
        unsigned m_GoalWaypoint = 0;
        unsigned m_RouteOrigin = 0;
        unsigned m_RouteStep = 0;
        unsigned m_LocalPathStep = 0;
        std::vector<s_AIMAPPOINT> m_LocalPath;
        std::vector<std::vector<s_AIMAPPOINT>> m_CandidateRoutes;
        std::vector<std::vector<s_AIMAPPOINT>> m_NewRoutes;
        std::vector<s_AIEDGE> m_TracedEdges;
        std::vector<unsigned> m_VisitedWaypoints;
        double m_TargetX = 0.0;
        double m_TargetY = 0.0;
        bool m_NeedLocalPath = false;
        bool m_NeedLegPath = true;
        bool m_Stuck = false;
        // Passes of the running local search, and path rechecks in a row.
        unsigned m_SearchPasses = 0;
        unsigned m_Rechecks = 0;

    private:
        // The stored route from m_RouteOrigin to m_GoalWaypoint; null = empty.
        s_AIWPPATHS const* CurrentRoute(s_AIKNOWLEDGEBASE const* kb) const;
        void EndPlan(c_MEMORY* memory);
    };

    c_PLAYER(s_CREATEAIDATA data, unsigned id, s_AIKNOWLEDGEBASE* kb);

    void EvaluateDesires(s_AIKNOWLEDGEBASE* kb, double x, double y, double burden,
                         e_GAGTYPES* gagOut);
    void AdjustPlans(s_AIKNOWLEDGEBASE* kb, double x, double y);
    int GetClosestAction(std::vector<int>* candidates);
    bool CarryOutCurrentPlan(double x, double y);
    double CheckForGagOpportunity();
    void EvaluateGagUse(e_GAGTYPES gag, s_AIKNOWLEDGEBASE* kb, double x, double y);
    void MsgHandle_HotSpotsShuffled(unsigned who);
    void MsgHandle_RetrieveItem(int kind);
    void UpdateItemPositionChanges(int kind, double x, double y);

    c_PERSONALITY m_Personality;
    c_SENSORY m_Sensory;
    c_REFLEX m_Reflex;
    c_MEMORY m_Memory;
    c_PLAN m_Plan;
    s_AIKNOWLEDGEBASE* m_KnowledgeBase;
    unsigned m_ID;
    int m_GagCountdown;
    bool m_GagActive;

private:
    // This player's game-player index.
    unsigned PlayerIndex() const;
};
