#include "ai/Player.h"

#include "ai/AIGamePort.h"

#include <cmath>

void c_PLAYER::c_REFLEX::Initialize()
{
    m_TurnPositive = 0.0;
    m_TurnNegative = 0.0;
    m_Action = m_Boost = m_UseGag = m_Up = m_Left = m_Right = m_Down = 0;
    m_Boosting = true;
}

void c_PLAYER::c_REFLEX::QueryInput(double* turnPositive, double* turnNegative, int* up, int* down,
                                    int* left, int* right, int* action, int* boost, int* gag)
{
    if (turnPositive)
        *turnPositive = m_TurnPositive;
    if (turnNegative)
        *turnNegative = m_TurnNegative;
    if (up)
        *up = m_Up;
    if (down)
        *down = m_Down;
    if (left)
        *left = m_Left;
    if (right)
        *right = m_Right;
    if (action)
        *action = m_Action;
    if (boost)
        *boost = m_Boost;
    if (gag)
        *gag = m_UseGag;
    m_TurnPositive = m_TurnNegative = 0.0;
    m_Up = m_Down = m_Left = m_Right = m_Action = m_Boost = m_UseGag = 0;
}

namespace
{

// A turn of 1 is half a turn: the game turns a player by the amount times pi.
double const Pi = 3.14159265358979323846;

// Whether the goal lies behind the player (or square to its side): the turn
// rule gives no turn for a goal straight behind, and walking on would only
// lead away from it.
bool GoalBehind(s_AIKNOWLEDGEBASE const* kb, unsigned index, double x1, double y1, double x2,
                double y2)
{
    if (index >= kb->gamePlayers.size() || !kb->gamePlayers[index])
        return false;
    double const dx = x2 - x1;
    double const dy = y2 - y1;
    if (dx == 0.0 && dy == 0.0)
        return false;
    math::vector<double, 3> const f =
        static_cast<AIPlayerView const*>(kb->gamePlayers[index])->CameraForward();
    return dx * f[0] + dy * f[2] <= 0.0;
}

// The angle between the player's facing and the goal, in half turns (the
// unit of a turn); -1 when either direction is unknown.
double AngleToGoal(s_AIKNOWLEDGEBASE const* kb, unsigned index, double x1, double y1, double x2,
                   double y2)
{
    if (index >= kb->gamePlayers.size() || !kb->gamePlayers[index])
        return -1.0;
    double const dx = x2 - x1;
    double const dy = y2 - y1;
    double const len = std::sqrt(dx * dx + dy * dy);
    math::vector<double, 3> const f =
        static_cast<AIPlayerView const*>(kb->gamePlayers[index])->CameraForward();
    double const flen = std::sqrt(f[0] * f[0] + f[2] * f[2]);
    if (!(len > 0.0) || !(flen > 0.0))
        return -1.0;
    double c = (dx * f[0] + dy * f[2]) / (len * flen);
    c = c < -1.0 ? -1.0 : c > 1.0 ? 1.0 : c;
    return std::acos(c) / Pi;
}

} // namespace

void c_PLAYER::c_REFLEX::GetMeToThisPosition(s_AIKNOWLEDGEBASE* kb, unsigned index,
                                             c_SENSORY* sensory, double x, double y)
{
    if (!kb || !sensory)
        return;
    double const px = sensory->m_PositionX;
    double const py = sensory->m_PositionY;
    double t = AITalkToGame::PlayerMove_RotateToFaceGoal(kb->game, kb->gamePlayers, index, px, py,
                                                         x, y, nullptr);
    if (GoalBehind(kb, index, px, py, x, y) && t > -0.033 && t < 0.033)
        t = t < 0.0 ? -0.033 : 0.033;
    SteerWithTurn(kb, index, t, AngleToGoal(kb, index, px, py, x, y));
}

void c_PLAYER::c_REFLEX::SetFrameLength(double ms)
{
    m_FrameMs = ms < 1.0 ? 1.0 : ms > LongestFrameMs ? LongestFrameMs : ms;
}

void c_PLAYER::c_REFLEX::SteerWithTurn(s_AIKNOWLEDGEBASE* kb, unsigned index, double t,
                                       double limit)
{
    if (!kb)
        return;
    if (t > -0.033 && t < 0.033)
    {
        m_Boost = AITalkToGame::EvaluateBoost(kb->game, kb->gamePlayers, index, &m_Boosting);
        m_Up = 1;
    }
    else
    {
        m_Boost = 0;
        m_Up = 0;
    }
    // The rule's turn is made for a frame of NominalFrameMs: a longer frame
    // turns further, a shorter one less, so the turn per second is the same.
    if (m_FrameMs != NominalFrameMs)
        t *= m_FrameMs / NominalFrameMs;
    if (limit >= 0.0 && (t > limit || t < -limit))
        t = t < 0.0 ? -limit : limit;
    if (t < 0.0)
    {
        m_TurnPositive = 0.0;
        m_TurnNegative = -t;
    }
    else if (t > 0.0)
    {
        m_TurnNegative = 0.0;
        m_TurnPositive = t;
    }
    else
        m_TurnPositive = m_TurnNegative = 0.0;
}

bool c_PLAYER::c_REFLEX::EnterSearchSequence(s_AIKNOWLEDGEBASE* kb, unsigned index, Timer* keyTimer)
{
    if (!kb)
        return false;
    switch (AITalkToGame::GetNextSearchSequenceAction(kb->game, kb->gamePlayers, index, keyTimer))
    {
    case 0:
        return false;
    case 1:
        m_Up = 1;
        return false;
    case 2:
        m_Down = 1;
        return false;
    case 3:
        m_Left = 1;
        return false;
    case 4:
        m_Right = 1;
        return false;
    case 8:
        m_Boost = 1;
        return false;
    default:
        return true;
    }
}
