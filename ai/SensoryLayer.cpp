/*
 * Turns distances into proximity grades from 1 (far) to 3 (close), kept per player and per hot
 * spot, and tells whether the last move came near a point. Thresholds must be set before grading,
 * and until Initialize has sized the player list, player grades are dropped and read back as 1.
 * MoveTo records the step that StepReached tests.
 */
#include "ai/Player.h"

namespace
{
// No walk covers more than this in one frame (a boosted step of a frame as
// long as the steering allows is under 2): a longer jump is a relocation.
double const LongestStep = 2.0;
} // namespace

void c_PLAYER::c_SENSORY::Initialize()
{
    for (std::vector<e_PROXIMITY>& list : m_HotSpotProximity)
        list.clear();
    m_PlayerProximity.assign(8, e_PROXIMITY());
}

void c_PLAYER::c_SENSORY::SetThresholds(double close, double near)
{
    m_CloseThreshold = close;
    m_NearThreshold = near;
}

int c_PLAYER::c_SENSORY::EvaluateADistance(double distance) const
{
    if (distance < m_CloseThreshold)
        return 3;
    if (distance < m_NearThreshold)
        return 2;
    return 1;
}

void c_PLAYER::c_SENSORY::EvaluatePlayer(unsigned index, double distance)
{
    if (index > 7 || index >= m_PlayerProximity.size())
        return;
    m_PlayerProximity[index] = static_cast<e_PROXIMITY>(EvaluateADistance(distance));
}

// A negative kind turns into a huge unsigned value and is refused with 0, which is no grade. The
// list grows to fit the index.
int c_PLAYER::c_SENSORY::EvaluateHotSpot(int kind, unsigned index, double distance)
{
    if (static_cast<unsigned>(kind) > 8)
        return 0;
    std::vector<e_PROXIMITY>& list = m_HotSpotProximity[kind];
    if (index >= list.size())
        list.resize(index + 1u, e_PROXIMITY());
    int const c = EvaluateADistance(distance);
    list[index] = static_cast<e_PROXIMITY>(c);
    return c;
}

int c_PLAYER::c_SENSORY::GetPlayerEvaluation(unsigned index) const
{
    if (index > 7 || index >= m_PlayerProximity.size())
        return 1;
    return m_PlayerProximity[index];
}

unsigned c_PLAYER::c_SENSORY::FindClosestWaypoint(s_AIKNOWLEDGEBASE const* kb, double x,
                                                  double y) const
{
    if (!kb)
        return 0;
    // Negative means nothing measured yet. Ties keep the lower index, and an empty highway gives
    // 0, just like waypoint 0.
    double best = -1.0;
    unsigned result = 0;
    for (unsigned i = 0; i < kb->highway.size(); ++i)
    {
        double const d = AITalkToGame::FindDistance(x, y, kb->highway[i].x, kb->highway[i].y);
        if (best < 0.0 || d < best)
        {
            best = d;
            result = i;
        }
    }
    return result;
}

void c_PLAYER::c_SENSORY::MoveTo(double x, double y)
{
    m_PreviousX = m_PositionX;
    m_PreviousY = m_PositionY;
    // Takes the old m_Placed, so the first placement leaves no step to test.
    m_HasPrevious = m_Placed;
    m_Placed = true;
    m_PositionX = x;
    m_PositionY = y;
}

bool c_PLAYER::c_SENSORY::StepReached(double x, double y, double radius) const
{
    double const ex = x - m_PositionX;
    double const ey = y - m_PositionY;
    if (ex * ex + ey * ey <= radius * radius)
        return true;
    if (!m_HasPrevious)
        return false;
    double const sx = m_PositionX - m_PreviousX;
    double const sy = m_PositionY - m_PreviousY;
    double const length2 = sx * sx + sy * sy;
    // Also keeps the division below from a zero length.
    if (length2 <= 0.0 || length2 > LongestStep * LongestStep)
        return false;
    // The point of the step nearest (x, y).
    double u = ((x - m_PreviousX) * sx + (y - m_PreviousY) * sy) / length2;
    u = u < 0.0 ? 0.0 : u > 1.0 ? 1.0 : u;
    double const dx = m_PreviousX + u * sx - x;
    double const dy = m_PreviousY + u * sy - y;
    return dx * dx + dy * dy <= radius * radius;
}
