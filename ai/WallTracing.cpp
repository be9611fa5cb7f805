/*
 * Feels its way round boxes towards a target, one wall per call. The caller carries the state
 * between calls: box, corner, end point and the growing branch, with a fixed turning direction. A
 * call walks past the next corner or stops at whatever blocks the way, then looks for the target
 * from there.
 */
#include "ai/Player.h"

// True when a to b runs upwards round the box, with 3 to 0 as the wrap: 1 to 2 and 3 to 0 are
// true, 2 to 1 and 0 to 3 false.
bool c_PLAYER::c_PLAN::LP_GetTracingDirection(unsigned a, unsigned b)
{
    if (a == 0 && b == 3)
        return false;
    if (a > b && !(a == 3 && b == 0))
        return false;
    return true;
}

// Ends are compared exactly and in order, so the same edge with its ends swapped does not match.
bool c_PLAYER::c_PLAN::LP_CheckCollisionWithExistingEdges(s_AIEDGE edge) const
{
    for (s_AIEDGE const& e : m_TracedEdges)
        if (e.x1 == edge.x1 && e.y1 == edge.y1 && e.x2 == edge.x2 && e.y2 == edge.y2)
            return true;
    return false;
}

bool c_PLAYER::c_PLAN::LP_TraceTheWalls(s_AIKNOWLEDGEBASE* kb, unsigned* box, unsigned* corner,
                                        double targetX, double targetY, double radius,
                                        bool direction, double* endX, double* endY, double* normalX,
                                        double* normalY, std::vector<s_AIMAPPOINT>* branch,
                                        bool* done)
{
    // Only normalX and normalY may be null.
    if (!kb || !box || !corner || !endX || !endY || !branch || !done)
        return true;
    double const c = radius + 0.1;
    unsigned const previous = *corner % 4;
    unsigned const next = direction ? (previous + 3) % 4 : (previous + 1) % 4;
    double nx = 0.0;
    double ny = 0.0;
    AITalkToGame::GetBBWallNormal(kb->game, *box, previous, next, &nx, &ny);
    if (normalX)
        *normalX = nx;
    if (normalY)
        *normalY = ny;
    *corner = next;

    double cx = 0.0;
    double cy = 0.0;
    AITalkToGame::GetWallCornerWorldPosition(kb->game, *box, *corner, &cx, &cy);
    double const tx = cx + c * nx;
    double const ty = cy + c * ny;
    double const t = AITalkToGame::FindDistance(tx, ty, *endX, *endY);
    // Already at the corner point: no heading to extend, and t divides below.
    if (t < 1e-9)
    {
        *done = true;
        return false;
    }
    // Overshoots the corner so that the next wall can be followed at a distance. With radius 0.4,
    // c is 0.5; for t = 2, f is 1.3, which ends 0.6 past the corner point.
    double const f = (t + c + 0.1) / t;
    double vx = *endX + (tx - *endX) * f;
    double vy = *endY + (ty - *endY) * f;

    double stopX = 0.0;
    double stopY = 0.0;
    unsigned hitBox = 0;
    unsigned c1 = 0;
    unsigned c2 = 0;
    // 4 is no corner, so c3 <= 3 below holds only if the check filled it in.
    unsigned c3 = 4;
    double n1x = 0.0;
    double n1y = 0.0;
    double n2x = 0.0;
    double n2y = 0.0;
    bool blocked = false;
    if (AITalkToGame::CheckPathForCollision(kb->game, *endX, *endY, vx, vy, radius, &stopX, &stopY,
                                            &hitBox, &c1, &c2, &c3, &n1x, &n1y, &n2x, &n2y,
                                            &blocked))
    {
        if (c3 <= 3)
        {
            branch->push_back({stopX, stopY});
            *endX = stopX;
            *endY = stopY;
            *box = hitBox;
            *corner = c2;
            return false;
        }
        vx = stopX;
        vy = stopY;
        // A hit without a normal gives no wall to follow. This returns true with *done set, so
        // true alone does not mean that the target is in sight.
        if (n1x * n1x + n1y * n1y < 1e-18)
        {
            *done = true;
            return true;
        }
        *box = hitBox;
        *corner = LP_GetTracingDirection(c1, c2) == direction ? c2 : c1;
    }
    branch->push_back({vx, vy});
    *endX = vx;
    *endY = vy;

    if (AITalkToGame::CheckPathForCollision(kb->game, *endX, *endY, targetX, targetY, radius,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr))
        return false;
    // The target is in sight. Tracing ends unless the edge just reached (from
    // the corner reached back to its neighbour on the way
    // it came) is one the search met
    // already, in which case the branch follows the walls on.
    s_AIEDGE edge;
    AITalkToGame::GetWallCornerWorldPosition(kb->game, *box, *corner, &edge.x1, &edge.y1);
    unsigned const back = direction ? (*corner + 1) % 4 : (*corner + 3) % 4;
    AITalkToGame::GetWallCornerWorldPosition(kb->game, *box, back, &edge.x2, &edge.y2);
    return !LP_CheckCollisionWithExistingEdges(edge);
}
