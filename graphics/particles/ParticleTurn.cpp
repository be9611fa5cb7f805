#include "graphics/particles/ParticleTurn.h"

#include <cmath>

namespace Render
{
namespace Particle
{

namespace
{
constexpr double Pi = 3.14159265358979323846;
constexpr double DegreesToRadians = Pi / 180.0;

struct WholeDegrees
{
    WholeDegrees()
    {
        for (int d = 0; d < 360; ++d)
        {
            cosine[d] = std::cos(d * DegreesToRadians);
            sine[d] = std::sin(d * DegreesToRadians);
        }
        // Exact where the series of the fraction meets them.
        cosine[0] = 1.0;
        sine[0] = 0.0;
    }
    double cosine[360];
    double sine[360];
};

WholeDegrees const& Table()
{
    static WholeDegrees const table;
    return table;
}
} // namespace

void TurnOfDegrees(double degrees, double& cosine, double& sine)
{
    if (!(std::fabs(degrees) < 1e9))
    {
        cosine = std::cos(degrees * DegreesToRadians);
        sine = std::sin(degrees * DegreesToRadians);
        return;
    }
    int whole = static_cast<int>(degrees);
    if (whole > degrees)
        --whole;
    int index = whole % 360;
    if (index < 0)
        index += 360;
    // The fraction of a degree, exact at this size.
    double const x = (degrees - whole) * DegreesToRadians;
    // Up to x^6 and x^7 below a degree (0.01745 radians): the first term left out is below
    // 3e-19, a thousandth of the last place.
    double const x2 = x * x;
    double const c = 1.0 - x2 * (1.0 / 2 - x2 * (1.0 / 24 - x2 * (1.0 / 720)));
    double const s = x * (1.0 - x2 * (1.0 / 6 - x2 * (1.0 / 120 - x2 * (1.0 / 5040))));
    WholeDegrees const& table = Table();
    double const c0 = table.cosine[index];
    double const s0 = table.sine[index];
    cosine = c0 * c - s0 * s;
    sine = s0 * c + c0 * s;
}

} // namespace Particle
} // namespace Render
