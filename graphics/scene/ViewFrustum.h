// Render::ViewFrustum: the six clipping planes of the current view and the
// visibility tests the culling draws use.
//
// Planes are a x + b y + c z + d, kept in the order right, left, top,
// bottom, near, far, normalised so the value is the distance, positive
// inside; a value of exactly 0 counts as inside. They live in whatever space
// the clip matrix handed to CreateFrustum() mapped from (the OpenGL renderer
// reads it from its context with ReadClipMatrix()). A frustum never built
// (all coefficients 0) reports everything visible. Nothing here throws or
// allocates.
#pragma once

#include "platform/Vector.h"

namespace Render
{

class ViewFrustum
{
public:
    // edgeTest non-zero: boxes the corner test cannot decide get the
    // (costlier) edge test.
    explicit ViewFrustum(int edgeTest);

    // From a combined clip matrix (row by row), which is not changed.
    void CreateFrustum(math::matrix<double, 4>& clip);

    bool CheckPoint(double x, double y, double z) const;
    // False only when the sphere lies wholly outside one plane.
    bool CheckSphere(double x, double y, double z, double radius) const;
    // corners: 0-3 around one face, 4-7 around the opposite face in the same
    // sense, corner i + 4 joined to corner i.
    bool CheckWorldBox(math::vector<double, 3>* corners) const;
    // True when the segment crosses a plane at a point inside all the others.
    bool CheckLineSegment(math::vector<double, 3>& a, math::vector<double, 3>& b) const;
    // Where the segment crosses plane `plane` (0-5); false, and hit
    // untouched, when it does not or runs parallel to it.
    bool LineSegmentPlaneCheck(math::vector<double, 3>& a, math::vector<double, 3>& b, int plane,
                               math::vector<double, 3>& hit) const;

    math::vector<double, 4> m_Planes[6];
    int m_EdgeTest;

private:
    double Value(int plane, double x, double y, double z) const
    {
        math::vector<double, 4> const& p = m_Planes[plane];
        return p[0] * x + p[1] * y + p[2] * z + p[3];
    }
};

} // namespace Render
