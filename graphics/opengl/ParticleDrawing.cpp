#include "graphics/opengl/ParticleDrawing.h"

#include "graphics/opengl/ClipMatrix.h"
#include "graphics/opengl/CornerTurn.h"
#include "graphics/opengl/TexturedArrays.h"
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/particles/ParticleEffect.h"
#include "graphics/particles/ParticleTurn.h"
#include "graphics/scene/ViewFrustum.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Render
{
namespace Particle
{

namespace
{

// The corners of every particle the generator draws, in the order it draws them, kept from
// frame to frame so that no frame allocates once the largest count has been seen. The
// texture coordinates are the same for every square and are written only as the arrays grow.
struct Corners
{
    std::vector<float> vertices;
    std::vector<float> texCoords;

    // Room for `squares` squares.
    void Reserve(std::size_t squares)
    {
        if (vertices.size() >= squares * 12)
            return;
        std::size_t const from = texCoords.size() / 8;
        vertices.resize(squares * 12);
        texCoords.resize(squares * 8);
        static float const corner[8] = {0, 1, 0, 0, 1, 0, 1, 1};
        for (std::size_t q = from; q < squares; ++q)
            for (int k = 0; k < 8; ++k)
                texCoords[q * 8 + k] = corner[k];
    }
};

Corners& Shared()
{
    static Corners corners;
    return corners;
}

// False when the particle's square lies wholly outside one plane of the frustum, so the
// driver would clip all of it away: every corner is within the half diagonal of the centre,
// and the margin is far wider than the single-precision rounding of the corners.
bool MayShow(ViewFrustum const& frustum, double const* position, double reach)
{
    for (int i = 0; i < 6; ++i)
    {
        math::vector<double, 4> const& p = frustum.m_Planes[i];
        if (p[0] * position[0] + p[1] * position[1] + p[2] * position[2] + p[3] + reach < 0)
            return false;
    }
    return true;
}

// How the draw lands its corners in the window, read from the context once per draw: the clip
// matrix, the viewport and the depth test. `squares` is false where a state is in use under
// which a square that covers no pixel centre might still give a fragment (several samples per
// pixel, polygons drawn as lines or points, smoothed polygons); `depth` is false where a
// fragment behind the depth already drawn might still change something (another depth test,
// stencil, offsets, clamping, depth read-back that is scaled or goes elsewhere).
struct Landing
{
    bool squares = false;
    bool depth = false;
    double clip[4][4] = {};
    double centreX = 0, centreY = 0, halfW = 0, halfH = 0;
    int view[4] = {};
    double nearZ = 0, halfDepth = 0;
    // Far more than a stored depth's step.
    double depthStep = 0;
};

bool Enabled(GLenum state)
{
    return glIsEnabled(state) == GL_TRUE;
}

Landing ReadLanding(bool world)
{
    Landing l;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    GLint modes[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    if (samples != 0 || modes[0] != GL_FILL || modes[1] != GL_FILL || Enabled(GL_POLYGON_SMOOTH))
        return l;
    GLint view[4] = {};
    glGetIntegerv(GL_VIEWPORT, view);
    if (view[2] <= 0 || view[3] <= 0)
        return l;
    math::matrix<double, 4> const m = ReadClipMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            l.clip[r][c] = m[r][c];
    for (int i = 0; i < 4; ++i)
        l.view[i] = view[i];
    l.halfW = view[2] * 0.5;
    l.halfH = view[3] * 0.5;
    l.centreX = view[0] + l.halfW;
    l.centreY = view[1] + l.halfH;
    l.squares = true;
    if (!world)
        return l;
    GLint func = 0, bits = 0, readFrame = 0, drawFrame = 0, packBuffer = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFrame);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFrame);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    GLfloat scale = 1, bias = 0;
    glGetFloatv(GL_DEPTH_SCALE, &scale);
    glGetFloatv(GL_DEPTH_BIAS, &bias);
    GLdouble range[2] = {0, 1};
    glGetDoublev(GL_DEPTH_RANGE, range);
    if ((func != GL_LESS && func != GL_LEQUAL) || bits <= 0 || readFrame != drawFrame ||
        packBuffer != 0 || scale != 1 || bias != 0 || Enabled(GL_STENCIL_TEST) ||
        Enabled(GL_POLYGON_OFFSET_FILL) || Enabled(GL_DEPTH_CLAMP))
        return l;
    l.nearZ = range[0];
    l.halfDepth = (range[1] - range[0]) * 0.5;
    l.depthStep = 4.0 / std::ldexp(1.0, std::min(static_cast<int>(bits), 32)) + 1e-6;
    l.depth = true;
    return l;
}

// Where a square lands: the pixel centres its corners' bounding box holds (none when x0 > x1
// or y0 > y1) and the least window depth of its corners with how far a fragment's depth may
// fall below it through the rasteriser's rounding. `known` is false for a square with a corner
// at or behind the eye (or not a number), which is always drawn.
struct Footprint
{
    bool known = false;
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    double nearest = 0;
    double slack = 0;
};

// A pixel (i, j) has its centre at (i + 0.5, j + 0.5). The box is widened by a sixteenth of a
// pixel, far more than the rasteriser's snapping of corners or the single-precision rounding
// of the projection, so a centre on or next to an edge always counts as held.
Footprint Land(Landing const& l, float const* corners)
{
    Footprint f;
    double wx[4], wy[4], wz[4];
    for (int k = 0; k < 4; ++k)
    {
        double const x = corners[k * 3], y = corners[k * 3 + 1], z = corners[k * 3 + 2];
        double const w = l.clip[3][0] * x + l.clip[3][1] * y + l.clip[3][2] * z + l.clip[3][3];
        if (!(w > 1e-6))
            return f;
        double const cx = l.clip[0][0] * x + l.clip[0][1] * y + l.clip[0][2] * z + l.clip[0][3];
        double const cy = l.clip[1][0] * x + l.clip[1][1] * y + l.clip[1][2] * z + l.clip[1][3];
        double const cz = l.clip[2][0] * x + l.clip[2][1] * y + l.clip[2][2] * z + l.clip[2][3];
        wx[k] = l.centreX + l.halfW * (cx / w);
        wy[k] = l.centreY + l.halfH * (cy / w);
        wz[k] = l.nearZ + l.halfDepth * (cz / w + 1.0);
    }
    double const margin = 1.0 / 16;
    double const loX = std::min(std::min(wx[0], wx[1]), std::min(wx[2], wx[3])) - margin;
    double const hiX = std::max(std::max(wx[0], wx[1]), std::max(wx[2], wx[3])) + margin;
    double const loY = std::min(std::min(wy[0], wy[1]), std::min(wy[2], wy[3])) - margin;
    double const hiY = std::max(std::max(wy[0], wy[1]), std::max(wy[2], wy[3])) + margin;
    if (!(hiX - loX < 1e6 && hiY - loY < 1e6))
        return f;
    // Clamped to the viewport: no fragment lands outside it.
    double const vx0 = l.view[0], vy0 = l.view[1];
    double const vx1 = l.view[0] + l.view[2] - 1, vy1 = l.view[1] + l.view[3] - 1;
    f.x0 = static_cast<int>(std::max(vx0, std::ceil(loX - 0.5)));
    f.x1 = static_cast<int>(std::min(vx1, std::floor(hiX - 0.5)));
    f.y0 = static_cast<int>(std::max(vy0, std::ceil(loY - 0.5)));
    f.y1 = static_cast<int>(std::min(vy1, std::floor(hiY - 0.5)));
    f.nearest = std::min(std::min(wz[0], wz[1]), std::min(wz[2], wz[3]));
    // A fragment's depth comes from a plane through three corners, evaluated in single
    // precision at window positions up to the window's size: its error grows with the plane's
    // slope. Of the four triangles a quad may be cut into, the steepest counts; one too thin to
    // give a slope is never left out for its depth.
    double steepest = 0;
    static int const cuts[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 1, 3}, {1, 2, 3}};
    for (auto const& t : cuts)
    {
        double const ax = wx[t[1]] - wx[t[0]], ay = wy[t[1]] - wy[t[0]], az = wz[t[1]] - wz[t[0]];
        double const bx = wx[t[2]] - wx[t[0]], by = wy[t[2]] - wy[t[0]], bz = wz[t[2]] - wz[t[0]];
        double const det = ax * by - ay * bx;
        if (!(std::fabs(det) > 1e-3))
        {
            steepest = HUGE_VAL;
            break;
        }
        double const dzdx = (az * by - ay * bz) / det, dzdy = (ax * bz - az * bx) / det;
        steepest = std::max(steepest, std::fabs(dzdx) + std::fabs(dzdy));
    }
    f.slack =
        l.depthStep + 1e-5 * (1.0 + steepest * (l.view[0] + l.view[1] + l.view[2] + l.view[3]));
    f.known = true;
    return f;
}

bool HoldsNoCentre(Footprint const& f)
{
    return f.known && (f.x0 > f.x1 || f.y0 > f.y1);
}

// The depth already drawn over a rectangle of the window, as fractions of the depth range.
struct DepthPatch
{
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<GLuint> stored;

    void Read(int left, int bottom, int right, int top)
    {
        x0 = left;
        y0 = bottom;
        w = right - left + 1;
        h = top - bottom + 1;
        stored.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
        glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
        glReadPixels(x0, y0, w, h, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, stored.data());
        glPopClientAttrib();
    }

    // True when at every pixel centre the square holds, a fragment of it lies at or behind the
    // depth stored there, so fails the depth test (less, or less or equal: the slack is far
    // wider than a stored depth's step). The depth only comes nearer as the draw goes on.
    bool Hides(Footprint const& f) const
    {
        if (!f.known || f.x0 < x0 || f.y0 < y0 || f.x1 >= x0 + w || f.y1 >= y0 + h)
            return false;
        // The least stored depth a fragment of the square must stay behind.
        double const behind = f.nearest - f.slack;
        if (!(behind > 0))
            return false;
        GLuint const limit = static_cast<GLuint>(std::min(4294967295.0, behind * 4294967295.0));
        for (int y = f.y0; y <= f.y1; ++y)
        {
            GLuint const* row = stored.data() + static_cast<std::size_t>(y - y0) * w + (f.x0 - x0);
            for (int x = f.x0; x <= f.x1; ++x)
                if (*row++ > limit)
                    return false;
        }
        return true;
    }
};

// Appends the effect's live particles from square `at` on; the new end.
std::size_t PlaceSquares(ParticleEffect const& effect, ViewFrustum const* frustum, bool screen,
                         Corners& corners, std::size_t at)
{
    // A square of no size has no area and draws nothing.
    if (effect.m_Size == 0 || effect.IsCulled(frustum, screen))
        return at;
    // The corners are placed and turned here, as a matrix push, translate, the rotations about
    // x, y and z and a pop would place them: a software driver spends far more on each matrix
    // change than the arithmetic costs.
    double const h = effect.m_Size * 0.5;
    double const cornerX[4] = {-h, -h, h, h};
    double const cornerY[4] = {h, -h, -h, h};
    bool const cull = !screen && frustum;
    double const reach = std::fabs(h) * 1.5 + 1e-3;
    for (ParticleObject const* p = effect.m_Live; p; p = p->next)
    {
        if (cull && !MayShow(*frustum, p->position, reach))
            continue;
        corners.Reserve(at + 1);
        double pairs[3][2];
        for (int axis = 0; axis < 3; ++axis)
            TurnOfDegrees(p->rotation[axis], pairs[axis][0], pairs[axis][1]);
        CornerTurn const turn(pairs);
        double const z0 = screen ? 0.0 : p->position[2];
        float* out = corners.vertices.data() + at * 12;
        for (int k = 0; k < 4; ++k)
        {
            double x = 0.0;
            double y = 0.0;
            double z = 0.0;
            turn.Apply(cornerX[k], cornerY[k], x, y, z);
            out[0] = static_cast<float>(p->position[0] + x);
            out[1] = static_cast<float>(p->position[1] + y);
            out[2] = static_cast<float>(z0 + z);
            out += 3;
        }
        ++at;
    }
    return at;
}

// Leaves out of the `squares` placed squares those that cannot give a fragment that passes:
// the ones whose box holds no pixel centre, and, for the world, the ones wholly behind the
// depth drawn so far (read back over the window rectangle the rest span, when there are enough
// squares for the read to pay). The rest keep their order. Gives how many are left.
std::size_t LeaveOutUnseen(Corners& corners, std::size_t squares, bool world)
{
    static std::vector<Footprint> prints;
    static DepthPatch depth;
    Landing const landing = ReadLanding(world);
    if (!landing.squares || squares == 0)
        return squares;
    prints.resize(squares);
    float* const v = corners.vertices.data();
    std::size_t kept = 0;
    int left = landing.view[0] + landing.view[2], bottom = landing.view[1] + landing.view[3];
    int right = -1, top = -1;
    for (std::size_t q = 0; q < squares; ++q)
    {
        Footprint const f = Land(landing, v + q * 12);
        if (HoldsNoCentre(f))
            continue;
        if (f.known)
        {
            left = std::min(left, f.x0);
            right = std::max(right, f.x1);
            bottom = std::min(bottom, f.y0);
            top = std::max(top, f.y1);
        }
        if (kept != q)
            std::copy(v + q * 12, v + q * 12 + 12, v + kept * 12);
        prints[kept++] = f;
    }
    // Below this many squares the read-back costs more than the squares it saves.
    std::size_t const worthReading = 64;
    if (!landing.depth || kept < worthReading || right < left || top < bottom)
        return kept;
    depth.Read(left, bottom, right, top);
    std::size_t shown = 0;
    for (std::size_t q = 0; q < kept; ++q)
    {
        if (depth.Hides(prints[q]))
            continue;
        if (shown != q)
            std::copy(v + q * 12, v + q * 12 + 12, v + shown * 12);
        ++shown;
    }
    return shown;
}

} // namespace

int DrawParticles(OpenGLParticleGenerator const& generator, ViewFrustum* frustum)
{
    // Every effect's squares go to the driver in one draw, in the effects' order: one texture
    // and one state for all of them, so one draw gives the pixels the draws one by one gave.
    Corners& corners = Shared();
    corners.Reserve(static_cast<std::size_t>(std::max(0, generator.m_ParticlesInUse)));
    std::size_t squares = 0;
    for (ParticleEffect const* effect : generator.m_Effects)
        squares = PlaceSquares(*effect, frustum, generator.m_Screen, corners, squares);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(generator.m_ResourceID));
    if (!generator.m_Screen)
        glEnable(GL_DEPTH_TEST);
    std::size_t const shown = LeaveOutUnseen(corners, squares, !generator.m_Screen);
    if (generator.m_Blend)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glAlphaFunc(GL_GREATER, 0.01f);
        glEnable(GL_ALPHA_TEST);
    }
    if (shown > 0)
        DrawTexturedArrays(GL_QUADS, corners.vertices.data(), corners.texCoords.data(),
                           static_cast<GLsizei>(shown * 4));
    glDisable(GL_TEXTURE_2D);
    if (!generator.m_Screen)
        glDisable(GL_DEPTH_TEST);
    if (generator.m_Blend)
    {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }
    return static_cast<int>(squares);
}

} // namespace Particle
} // namespace Render
