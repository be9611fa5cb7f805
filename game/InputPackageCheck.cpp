/*
 * Packs a heading for sending and vets what a received package holds. The heading and action bits
 * are judged for the package as a whole, the position separately, so a bad position need not cost
 * the rest.
 */
#include "game/InputPackageCheck.h"

#include "game/RefusalLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

unsigned short PackHeading(double radians)
{
    double const packed = radians * 10000.0;
    // Written as a negated test so that a value that is not a number also ends here; it must not
    // reach the cast. A heading of 1.5 packs as 15000.
    if (!(packed > 0.0))
        return 0;
    if (packed >= MaxPackedHeading)
        return MaxPackedHeading;
    return static_cast<unsigned short>(packed);
}

bool CheckInputPackage(InputPackage const& package)
{
    if (package.mHeading > MaxPackedHeading)
    {
        std::fprintf(gameevents::RefusalLines(), "Input package refused: heading %u beyond %u\n",
                     static_cast<unsigned>(package.mHeading),
                     static_cast<unsigned>(MaxPackedHeading));
        return false;
    }
    if (package.mActionBits & 128)
    {
        std::fputs("Input package refused: unknown action bit 128\n", gameevents::RefusalLines());
        return false;
    }
    return true;
}

bool ClampReceivedPosition(InputPackage const& package, double width, double depth,
                           math::vector<double, 2>* position)
{
    if (!package.mHasPosition || !position)
        return false;
    if (!std::isfinite(package.mPosX) || !std::isfinite(package.mPosY))
    {
        std::fputs("Input package position refused: not a number\n", gameevents::RefusalLines());
        return false;
    }
    // A negative size counts as 0, because std::clamp needs its low end not above its high end.
    // With a width of 20, an x of 12 becomes 10.
    double const halfWidth = std::max(width, 0.0) / 2;
    double const halfDepth = std::max(depth, 0.0) / 2;
    *position = math::vector<double, 2>(std::clamp<double>(package.mPosX, -halfWidth, halfWidth),
                                        std::clamp<double>(package.mPosY, -halfDepth, halfDepth));
    return true;
}
