#include "game/PlayerMovement.h"

#include "game/BasicPlayer.h"

#include <algorithm>
#include <cmath>

namespace
{

typedef math::vector<double, 2> vec2;

// Stops this much of the move short of a contact.
double const ContactGap = 0.0001;

// Where the sweep of circle c along v first meets a wall, as a share of v;
// n the wall's normal there. A wall box without a usable normal stops the
// move where it is.
bool Sweep(collision::Circle const& c, vec2 const& v, std::vector<collision::Box> const& walls,
           double* t, vec2* n)
{
    *t = 1.1;
    *n = vec2(0.0, 0.0);
    try
    {
        unsigned index = 0;
        return collision::intersects(c, v, walls, t, n, &index);
    }
    catch (math::zero_divide const&)
    {
        *t = 0.0;
        *n = vec2(0.0, 0.0);
        return true;
    }
}

double Limit(double position, double move, double half)
{
    if (std::fabs(position + move) > half)
    {
        double const limited = half - std::fabs(position);
        return position < 0 ? -limited : limited;
    }
    return move;
}

} // namespace

vec2 MovePlayer(BasicPlayer& player, std::vector<collision::Box> const& walls, double width,
                double depth, double seconds)
{
    vec2 m = player.mMoveDirection;
    if (m.is_zero() || !std::isfinite(m[0]) || !std::isfinite(m[1]))
        return vec2(0.0, 0.0);
    m = m.normal() * (player.mCurrentSpeed * seconds);

    double t;
    vec2 n;
    if (Sweep(player.m_Circle, m, walls, &t, &n))
    {
        t = std::max(t - ContactGap, 0.0);
        vec2 const rest = m * (1.0 - t);
        vec2 slide = rest;
        double const nn = math::inner(n, n);
        if (nn > 0.0)
            slide = rest - n * (math::inner(rest, n) / nn);
        else
            slide = vec2(0.0, 0.0);
        m = m * t;
        collision::Circle moved = player.m_Circle;
        moved.center = moved.center + m;
        if (!slide.is_zero() && Sweep(moved, slide, walls, &t, &n))
            slide = slide * std::max(t - ContactGap, 0.0);
        m = m + slide;
    }

    vec2 const p = player.m_Circle.center;
    m = vec2(Limit(p[0], m[0], width / 2), Limit(p[1], m[1], depth / 2));
    player.m_Circle.center = p + m;
    player.mCamera.eye[0] += m[0];
    player.mCamera.eye[2] += m[1];
    player.mCamera.center[0] += m[0];
    player.mCamera.center[2] += m[1];
    return m;
}
