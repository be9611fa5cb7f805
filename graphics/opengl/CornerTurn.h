// Render::CornerTurn: the turn the renderer's rotations about x, y and z (in that call order,
// so applied to a vertex about z first, then y, then x) give the corners of a flat shape in
// its own plane. The sprite batch and the particle drawing place their corners themselves
// instead of changing the model-view matrix for each shape; both turn them with this, worked
// out once per shape.
//
// Contract: angles in degrees; an angle of 0 costs no cosine and turns exactly nothing.
// Apply takes a corner (x, y, 0) and gives the turned point. The particle drawing brings the
// cosines and sines of its angles along (Render::Particle::TurnOfDegrees), which costs no
// call of the maths library.
#pragma once

#include <cmath>

namespace Render
{

class CornerTurn
{
public:
    CornerTurn(double degreesX, double degreesY, double degreesZ)
    {
        Angle(degreesX, m_CosX, m_SinX);
        Angle(degreesY, m_CosY, m_SinY);
        Angle(degreesZ, m_CosZ, m_SinZ);
    }
    // From the cosine and sine of the angles about x, y and z, in that order.
    explicit CornerTurn(double const (&turn)[3][2])
        : m_CosX(turn[0][0]), m_SinX(turn[0][1]), m_CosY(turn[1][0]), m_SinY(turn[1][1]),
          m_CosZ(turn[2][0]), m_SinZ(turn[2][1])
    {
    }

    void Apply(double x, double y, double& outX, double& outY, double& outZ) const
    {
        // About z.
        double const zx = m_CosZ * x - m_SinZ * y;
        double const zy = m_SinZ * x + m_CosZ * y;
        // About y (z is still 0).
        double z = 0.0;
        double const yx = m_CosY * zx + m_SinY * z;
        z = -m_SinY * zx + m_CosY * z;
        // About x.
        outX = yx;
        outY = m_CosX * zy - m_SinX * z;
        outZ = m_SinX * zy + m_CosX * z;
    }

private:
    static void Angle(double degrees, double& cosine, double& sine)
    {
        if (degrees == 0)
        {
            cosine = 1.0;
            sine = 0.0;
            return;
        }
        double const radians = degrees * (3.14159265358979323846 / 180.0);
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }

    double m_CosX, m_SinX, m_CosY, m_SinY, m_CosZ, m_SinZ;
};

} // namespace Render
