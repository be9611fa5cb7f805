/*
 * Finds a path around walls by sweeping the player's collision radius towards a target and
 * splitting the route at whatever it hits. Each call of LP_LocalPathFind is one pass over
 * m_CandidateRoutes: a clear sweep ends the search and leaves a shortened path in m_LocalPath, a
 * blocked one goes to LP_HandleApproachCollision, which adds up to two branches to m_NewRoutes.
 * The search state lives in the plan between calls, so callers repeat the call until it answers
 * true. An empty m_CandidateRoutes means that no search is running.
 */
#include "ai/Player.h"

#include <cmath>
#include <iostream>

namespace
{

// One sweep with every contact output asked for.
struct Contact
{
    bool hit = false;
    double stopX = 0.0;
    double stopY = 0.0;
    unsigned box = 0;
    unsigned c1 = 0;
    unsigned c2 = 0;
    // Corners are numbered 0 to 3. A 4 means that the sweep named no third corner; c3 <= 3 is read
    // below as a hit where two edges meet.
    unsigned c3 = 4;
    double n1x = 0.0;
    double n1y = 0.0;
    double n2x = 0.0;
    double n2y = 0.0;
};

Contact Sweep(void* game, double fx, double fy, double tx, double ty, double r)
{
    Contact c;
    bool blocked = false;
    c.hit = AITalkToGame::CheckPathForCollision(game, fx, fy, tx, ty, r, &c.stopX, &c.stopY, &c.box,
                                                &c.c1, &c.c2, &c.c3, &c.n1x, &c.n1y, &c.n2x, &c.n2y,
                                                &blocked);
    return c;
}

s_AIMAPPOINT Corner(void* game, unsigned box, unsigned corner)
{
    s_AIMAPPOINT p;
    AITalkToGame::GetWallCornerWorldPosition(game, box, corner, &p.x, &p.y);
    return p;
}

s_AIEDGE Edge(s_AIMAPPOINT const& a, s_AIMAPPOINT const& b)
{
    s_AIEDGE e;
    e.x1 = a.x;
    e.y1 = a.y;
    e.x2 = b.x;
    e.y2 = b.y;
    return e;
}

} // namespace

// fromX and fromY count only when a search starts; a running search keeps its first start point,
// while the target is taken anew at each call. False covers both a search still going on and one
// given up; giving up also raises m_Stuck.
bool c_PLAYER::c_PLAN::LP_LocalPathFind(s_AIKNOWLEDGEBASE* kb, unsigned index, c_MEMORY* memory,
                                        double fromX, double fromY, double toX, double toY)
{
    if (!kb || !memory)
        return false;
    if (m_CandidateRoutes.empty())
    {
        m_CandidateRoutes.push_back(std::vector<s_AIMAPPOINT>{{fromX, fromY}});
        m_NewRoutes.clear();
        m_SearchPasses = 0;
    }
    // A search that has not finished within its passes (one that keeps
    // dropping every branch, or meets degenerate walls) gives up like one
    // whose route list is full.
    if (++m_SearchPasses > MaxSearchPasses)
    {
        HandleGettingStuck(memory);
        return false;
    }
    double const r = AITalkToGame::GetPlayerCollisionRadius(kb->gamePlayers, index);
    if (!(r > 0.0))
        return false;

    std::size_t const n = m_CandidateRoutes.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        s_AIMAPPOINT const last = m_CandidateRoutes[i].back();
        Contact const c = Sweep(kb->game, last.x, last.y, toX, toY, r);
        if (!c.hit)
        {
            std::vector<s_AIMAPPOINT> route = m_CandidateRoutes[i];
            route.push_back({toX, toY});
            LP_OptimizePath(kb, &route, &m_LocalPath);
            // Emptying the list makes the next call start a new search from the position it is
            // given.
            m_CandidateRoutes.clear();
            m_SearchPasses = 0;
            return true;
        }
        // A false answer must leave the loop at once, because the handler may have given up and
        // cleared the very list being walked.
        if (!LP_HandleApproachCollision(kb, memory, &m_CandidateRoutes[i], c.stopX, c.stopY, toX,
                                        toY, r, c.box, c.c1, c.c2, c.c3, c.n1x, c.n1y, c.n2x,
                                        c.n2y))
            return false;
    }
    m_CandidateRoutes = m_NewRoutes;
    return false;
}

bool c_PLAYER::c_PLAN::LP_HandleApproachCollision(s_AIKNOWLEDGEBASE* kb, c_MEMORY* memory,
                                                  std::vector<s_AIMAPPOINT>* route, double stopX,
                                                  double stopY, double targetX, double targetY,
                                                  double radius, unsigned box, unsigned c1,
                                                  unsigned c2, unsigned c3, double n1x, double n1y,
                                                  double n2x, double n2y)
{
    if (!kb || !route)
        return false;
    double const c = radius + 0.1;
    bool const corner = c3 <= 3;
    double m = std::sqrt(n1x * n1x + n1y * n1y);
    // A zero normal would divide by zero; with a length of 1 it stays (0, 0) and the corners get
    // no offset from it.
    if (m == 0.0)
        m = 1.0;
    double const u1x = n1x / m;
    double const u1y = n1y / m;
    double u2x = 0.0;
    double u2y = 0.0;
    if (corner)
    {
        double const v = std::sqrt(n2x * n2x + n2y * n2y);
        if (v < 1e-9)
            return false;
        u2x = n2x / v;
        u2y = n2y / v;
    }
    s_AIMAPPOINT const p1 = Corner(kb->game, box, c1);
    s_AIMAPPOINT const p2 = Corner(kb->game, box, c2);

    // Branch points: each corner set off the wall by the clearance, then
    // reached along the ray from the stop position and passed by r + 0.2.
    auto beyond = [&](double ax, double ay, s_AIMAPPOINT& q)
    {
        double const w = AITalkToGame::FindDistance(ax, ay, stopX, stopY);
        // When the stop position is the offset corner itself there is no ray to extend, and the
        // division below would fail.
        if (w < 1e-9)
            return false;
        // For a radius of 0.4 c is 0.5; with the offset corner 2 away f is (2 + 0.5 + 0.1) / 2 =
        // 1.3, which puts q 2.6 from the stop position.
        double const f = (w + c + 0.1) / w;
        q.x = stopX + (ax - stopX) * f;
        q.y = stopY + (ay - stopY) * f;
        return true;
    };
    s_AIMAPPOINT q1;
    s_AIMAPPOINT q2;
    if (!beyond(p1.x + c * u1x, p1.y + c * u1y, q1))
        return false;
    if (corner ? !beyond(p2.x + c * u2x, p2.y + c * u2y, q2)
               : !beyond(p2.x + c * u1x, p2.y + c * u1y, q2))
        return false;

    // The traced edges are started anew for each collision with the walls just hit. The first
    // branch check may add more, and the second then sees those too.
    m_TracedEdges.clear();
    m_TracedEdges.push_back(Edge(p1, p2));
    if (corner)
        m_TracedEdges.push_back(Edge(p2, Corner(kb->game, box, c3)));

    // The stop position goes on the route before the route is copied, so that both branches
    // contain it.
    route->push_back({stopX, stopY});

    std::vector<s_AIMAPPOINT> branch = *route;
    if (LP_CheckBranchRoute(kb, &branch, stopX, stopY, q1.x, q1.y, targetX, targetY, radius, u1x,
                            u1y, box, c1, c2))
    {
        // A full list ends the whole search. HandleGettingStuck clears m_CandidateRoutes, which
        // holds the vector that route points to, so route must not be touched afterwards.
        if (m_NewRoutes.size() > MaxNewRoutes)
        {
            HandleGettingStuck(memory);
            return false;
        }
        m_NewRoutes.push_back(branch);
    }
    branch = *route;
    bool const accepted = corner
                              ? LP_CheckBranchRoute(kb, &branch, stopX, stopY, q2.x, q2.y, targetX,
                                                    targetY, radius, u2x, u2y, box, c3, c2)
                              : LP_CheckBranchRoute(kb, &branch, stopX, stopY, q2.x, q2.y, targetX,
                                                    targetY, radius, u1x, u1y, box, c2, c1);
    if (accepted)
    {
        if (m_NewRoutes.size() > MaxNewRoutes)
        {
            std::cout << "ROUTE LIST WAS FULL. HAD TO DELETE ONE OF THE FIRST ROUTES."
                      << std::flush;
            HandleGettingStuck(memory);
            return false;
        }
        m_NewRoutes.push_back(branch);
    }
    return true;
}

// Extends one branch to its branch point and decides whether to keep it. It is kept when the way
// on to the target is clear, when a flat wall ahead does not match the traced edges, or when the
// tracing ends without setting done.
bool c_PLAYER::c_PLAN::LP_CheckBranchRoute(s_AIKNOWLEDGEBASE* kb, std::vector<s_AIMAPPOINT>* branch,
                                           double fromX, double fromY, double branchX,
                                           double branchY, double targetX, double targetY,
                                           double radius, double nx, double ny, unsigned,
                                           unsigned corner, unsigned)
{
    if (!kb || !branch)
        return false;
    double qx = branchX;
    double qy = branchY;
    Contact const toBranch = Sweep(kb->game, fromX, fromY, qx, qy, radius);
    if (toBranch.hit)
    {
        // A wall in front of the branch point shortens this leg to the place where the player
        // would stop.
        qx = toBranch.stopX;
        qy = toBranch.stopY;
        m_TracedEdges.push_back(Edge(Corner(kb->game, toBranch.box, toBranch.c1),
                                     Corner(kb->game, toBranch.box, toBranch.c2)));
    }
    branch->push_back({qx, qy});

    Contact const on = Sweep(kb->game, qx, qy, targetX, targetY, radius);
    if (!on.hit)
        return true;

    unsigned startBox = on.box;
    unsigned startCorner;
    bool direction;
    if (on.c3 <= 3)
    {
        // On a corner hit the trace starts at c2, which both edges share. Its direction is taken
        // from c1 when that is the corner this branch goes round, otherwise from c3.
        direction = corner == on.c1 ? LP_GetTracingDirection(corner, on.c2)
                                    : LP_GetTracingDirection(on.c3, on.c2);
        startCorner = on.c2;
    }
    else
    {
        s_AIMAPPOINT const a = Corner(kb->game, on.box, on.c1);
        s_AIMAPPOINT const b = Corner(kb->game, on.box, on.c2);
        if (!LP_CheckCollisionWithExistingEdges(Edge(a, b)))
            return true;
        // s is how far corner a lies from q along the normal. With q at (0, 0), the normal (0, 1)
        // and a at (1, 2) s is 2, so the direction runs from c1 to c2 and the trace starts at c2.
        // At zero or below the two corners swap roles.
        double const s = (a.x - qx) * nx + (a.y - qy) * ny;
        unsigned const reach = s > 0.0 ? on.c1 : on.c2;
        startCorner = s > 0.0 ? on.c2 : on.c1;
        direction = LP_GetTracingDirection(reach, startCorner);
    }

    bool done = false;
    double normalX = 0.0;
    double normalY = 0.0;
    // At most MaxTraceSteps steps, whatever the walls look like.
    for (int step = 0; step < MaxTraceSteps; ++step)
        if (LP_TraceTheWalls(kb, &startBox, &startCorner, targetX, targetY, radius, direction, &qx,
                             &qy, &normalX, &normalY, branch, &done))
            break;
    return !done;
}

// Drops points that can be passed over. A true answer from CheckConnection is treated as blocked:
// the last candidate is then kept and becomes the new anchor. With points 0 to 4, where 0 to 2
// answers false and 0 to 3 true, the path is 0, 2, 3, 4. route and path must be different vectors,
// since path is emptied first.
void c_PLAYER::c_PLAN::LP_OptimizePath(s_AIKNOWLEDGEBASE* kb, std::vector<s_AIMAPPOINT>* route,
                                       std::vector<s_AIMAPPOINT>* path)
{
    if (!kb || !route || !path)
        return;
    std::vector<s_AIMAPPOINT> const& r = *route;
    path->clear();
    std::size_t const n = r.size();
    // The loop below starts at 2 and stops only on n - 1, so it needs at least three points.
    if (n <= 2)
    {
        *path = r;
        return;
    }
    path->push_back(r[0]);
    s_AIMAPPOINT anchor = r[0];
    s_AIMAPPOINT candidate = r[1];
    for (std::size_t i = 2; i != n - 1; ++i)
    {
        if (!AITalkToGame::CheckConnection(kb->game, anchor.x, anchor.y, r[i].x, r[i].y))
            candidate = r[i];
        else
        {
            path->push_back(candidate);
            anchor = candidate;
            candidate = r[i];
        }
    }
    path->push_back(candidate);
    if (path->back().x != r.back().x || path->back().y != r.back().y)
        path->push_back(r.back());
}
