#include "graphics/opengl/ParticleDrawing.h"

#include "graphics/opengl/ClipMatrix.h"
#include "graphics/opengl/CornerTurn.h"
#include "graphics/opengl/TexturedArrays.h"
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/particles/ParticleEffect.h"
#include "graphics/particles/ParticleOutline.h"
#include "graphics/particles/ParticleTurn.h"
#include "graphics/particles/SideBySide.h"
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

// The corners of every particle the generator draws, in the order it draws them, and their
// texture coordinates where the particles are not all drawn alike; kept from frame to frame so
// that no frame allocates once the largest count has been seen.
struct Arrays
{
    std::vector<float> vertices;
    std::vector<float> texCoords;
};

Arrays& Shared()
{
    static Arrays arrays;
    return arrays;
}

// The texture coordinates of `count` particles drawn alike: the same for every one, so each
// shape's are kept (a few of them, for the generators of a frame) and written only as they grow.
float const* TexCoordsOfAlike(ParticleOutline::Corners const& shape, std::size_t count)
{
    struct Kept
    {
        ParticleOutline::Corners shape;
        std::vector<float> coords;
    };
    static std::vector<Kept> kept;
    auto it =
        std::find_if(kept.begin(), kept.end(), [&](Kept const& k) { return k.shape == shape; });
    if (it == kept.end())
    {
        // Rarely more shapes than this draw in one frame; the oldest makes way.
        if (kept.size() == 8)
            kept.erase(kept.begin());
        kept.push_back(Kept{shape, {}});
        it = kept.end() - 1;
    }
    std::size_t const corners = static_cast<std::size_t>(shape.count);
    std::vector<float>& coords = it->coords;
    for (std::size_t q = coords.size() / (corners * 2); q < count; ++q)
        for (std::size_t k = 0; k < corners; ++k)
        {
            coords.push_back(static_cast<float>(shape.s[k]));
            coords.push_back(static_cast<float>(shape.t[k]));
        }
    return coords.data();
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

// A particle is one triangle while that covers fewer than this many pixels more than its
// rectangle, else the rectangle's two triangles: on Mesa's software rasteriser the cream pie's
// one triangle (0.28 of the square more) is the cheaper up to about 30 pixels across.
constexpr double TrianglePixels = 300.0;

// The particles of one effect that may show, in chain order, and which of them are drawn as
// the outline's triangle.
struct Shown
{
    ParticleEffect const* effect;
    std::vector<ParticleObject const*> particles;
    std::vector<unsigned char> asTriangle;
};

// Where the gathering of one effect's particles has got to. A particle is drawn as the triangle
// when it lies beyond `nearest` in the clip w (about its distance from the eye), and so is
// small enough on the screen.
struct Gathering
{
    ParticleObject const* next;
    Shown* into;
    double reach;
    double nearest;
};

// The clip w of a point: the row of the clip matrix that gives it.
struct Depth
{
    double row[4];
    bool screen;

    double Of(double const* position) const
    {
        double const z = screen ? 0.0 : position[2];
        return row[0] * position[0] + row[1] * position[1] + row[2] * z + row[3];
    }
};

// One particle of a gathering: kept when its square may show, with the rest of its record
// fetched for the placing. False once the chain has ended.
inline bool Gather(Gathering& g, ViewFrustum const* cull, Depth const& depth)
{
    ParticleObject const* const p = g.next;
    if (!cull || MayShow(*cull, p->position, g.reach))
    {
        __builtin_prefetch(p->rotation);
        g.into->particles.push_back(p);
        g.into->asTriangle.push_back(depth.Of(p->position) > g.nearest);
    }
    g.next = p->next;
    return g.next != nullptr;
}

// What the gathering found: the effects kept in `shown`, and how many of their particles are
// drawn as triangles and as rectangles.
struct Found
{
    std::size_t effects = 0;
    std::size_t triangles = 0;
    std::size_t rectangles = 0;
};

// Of every effect that is drawn, the particles whose squares may show, in the effects' order,
// and the shape each is drawn as.
Found GatherShown(OpenGLParticleGenerator const& generator, ViewFrustum const* frustum,
                  ParticleOutline const& outline, std::vector<Shown>& shown)
{
    static std::vector<Gathering> gatherings;
    gatherings.clear();
    if (shown.size() < generator.m_Effects.size())
        shown.resize(generator.m_Effects.size());
    // A particle's side on the screen, in pixels, is about its size times `scale` over its clip
    // w: the vertical scale of the projection times half the viewport's height.
    Depth depth{{0, 0, 0, 1}, generator.m_Screen};
    double scale = 0;
    if (outline.triangle.count == 3 && outline.extra > 0)
    {
        math::matrix<double, 4> const clip = ReadClipMatrix();
        GLint view[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, view);
        for (int c = 0; c < 4; ++c)
            depth.row[c] = clip[3][c];
        scale =
            std::sqrt(clip[1][0] * clip[1][0] + clip[1][1] * clip[1][1] + clip[1][2] * clip[1][2]) *
            view[3] * 0.5;
    }
    Found found;
    for (ParticleEffect const* effect : generator.m_Effects)
    {
        // A square of no size has no area and draws nothing.
        if (effect->m_Size == 0 || effect->IsCulled(frustum, generator.m_Screen))
            continue;
        Shown& s = shown[found.effects++];
        s.effect = effect;
        s.particles.clear();
        s.asTriangle.clear();
        double nearest = HUGE_VAL;
        if (outline.triangle.count == 3)
            nearest = outline.extra > 0 ? std::fabs(effect->m_Size) * scale *
                                              std::sqrt(outline.extra / TrianglePixels)
                                        : -HUGE_VAL;
        // Culled by the square: what an outline reaches past it shows nothing.
        if (effect->m_Live)
            gatherings.push_back(Gathering{effect->m_Live, &s,
                                           std::fabs(effect->m_Size * 0.5) * 1.5 + 1e-3, nearest});
    }
    // The chains are walked side by side, a particle of each in turn, so that the waits on
    // memory of the different chains overlap; each chain keeps its own order.
    ViewFrustum const* const cull = !generator.m_Screen ? frustum : nullptr;
    auto const gather = [cull, &depth](Gathering& g) { return Gather(g, cull, depth); };
    WalkSideBySide(gatherings, gather,
                   [&gather](Gathering& g)
                   {
                       while (gather(g))
                       {
                       }
                   });
    for (std::size_t i = 0; i < found.effects; ++i)
        for (unsigned char const triangle : shown[i].asTriangle)
            ++(triangle ? found.triangles : found.rectangles);
    return found;
}

// The corners of one shape for squares of half side h: (h (2s - 1), h (2t - 1)), so that the
// square's own corners are (-h, h), (-h, -h), (h, -h) and (h, h), exactly.
struct Placed
{
    int count;
    double x[4];
    double y[4];

    Placed(ParticleOutline::Corners const& shape, double h) : count(shape.count)
    {
        for (int k = 0; k < count; ++k)
        {
            x[k] = h * (2 * shape.s[k] - 1);
            y[k] = h * (2 * shape.t[k] - 1);
        }
    }
};

// The corners of `placed` about one particle, three floats each.
float* Turn(ParticleObject const& p, bool screen, Placed const& placed, float* out)
{
    // The corners are placed and turned here, as a matrix push, translate, the rotations about
    // x, y and z and a pop would place them: a software driver spends far more on each matrix
    // change than the arithmetic costs.
    double pairs[3][2];
    for (int axis = 0; axis < 3; ++axis)
        TurnOfDegrees(p.rotation[axis], pairs[axis][0], pairs[axis][1]);
    CornerTurn const turn(pairs);
    double const z0 = screen ? 0.0 : p.position[2];
    for (int k = 0; k < placed.count; ++k)
    {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        turn.Apply(placed.x[k], placed.y[k], x, y, z);
        out[0] = static_cast<float>(p.position[0] + x);
        out[1] = static_cast<float>(p.position[1] + y);
        out[2] = static_cast<float>(z0 + z);
        out += 3;
    }
    return out;
}

// Writes the shown particles' corners, all of one shape (`alike`: as the triangle or the
// rectangle, the rectangle then a quad), or each as its own shape in triangles (the rectangle
// as two, its corners 0, 1, 2 and 0, 2, 3) with their texture coordinates. Gives the end of
// the vertices.
float* Place(Shown const& shown, bool screen, ParticleOutline const& outline, int alike, float* out,
             float*& texCoords)
{
    double const h = shown.effect->m_Size * 0.5;
    Placed const triangle(outline.triangle, h);
    Placed const rectangle(outline.rectangle, h);
    if (alike == 3 || alike == 4)
    {
        Placed const& placed = alike == 3 ? triangle : rectangle;
        for (ParticleObject const* p : shown.particles)
            out = Turn(*p, screen, placed, out);
        return out;
    }
    // The rectangle's two triangles take its corners 0, 1, 2 and 0, 2, 3; the triangle's own
    // three are the first of them.
    static int const order[6] = {0, 1, 2, 0, 2, 3};
    for (std::size_t i = 0; i < shown.particles.size(); ++i)
    {
        bool const one = shown.asTriangle[i] != 0;
        ParticleOutline::Corners const& shape = one ? outline.triangle : outline.rectangle;
        float corners[12];
        Turn(*shown.particles[i], screen, one ? triangle : rectangle, corners);
        for (int c = 0, count = one ? 3 : 6; c < count; ++c)
        {
            int const k = order[c];
            out = std::copy(corners + k * 3, corners + k * 3 + 3, out);
            *texCoords++ = static_cast<float>(shape.s[k]);
            *texCoords++ = static_cast<float>(shape.t[k]);
        }
    }
    return out;
}

} // namespace

int DrawParticles(OpenGLParticleGenerator const& generator, ViewFrustum* frustum,
                  ParticleOutline const* outline)
{
    // Every effect's squares go to the driver in one draw, in the effects' order: one texture
    // and one state for all of them, so one draw gives the pixels the draws one by one gave.
    // Only the alpha test leaves out what lies outside the outline.
    ParticleOutline const whole;
    ParticleOutline const& shape = outline && generator.m_Blend ? *outline : whole;
    Arrays& arrays = Shared();
    Found found;
    // The shape every particle is drawn as (3 or 4 corners), or 0: each its own, in triangles.
    int alike = 0;
    std::size_t corners = 0;
    if (shape.rectangle.count > 0)
    {
        static std::vector<Shown> shown;
        found = GatherShown(generator, frustum, shape, shown);
        alike = found.rectangles == 0 ? 3 : found.triangles == 0 ? 4 : 0;
        corners = alike ? (found.triangles + found.rectangles) * static_cast<std::size_t>(alike)
                        : found.triangles * 3 + found.rectangles * 6;
        if (arrays.vertices.size() < corners * 3)
            arrays.vertices.resize(corners * 3);
        if (!alike && arrays.texCoords.size() < corners * 2)
            arrays.texCoords.resize(corners * 2);
        float* out = arrays.vertices.data();
        float* texCoords = arrays.texCoords.data();
        for (std::size_t i = 0; i < found.effects; ++i)
            out = Place(shown[i], generator.m_Screen, shape, alike, out, texCoords);
    }

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(generator.m_ResourceID));
    if (!generator.m_Screen)
        glEnable(GL_DEPTH_TEST);
    if (generator.m_Blend)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glAlphaFunc(GL_GREATER, 0.01f);
        glEnable(GL_ALPHA_TEST);
    }
    if (corners > 0)
    {
        // A triangle reaching past the square samples the texture clamped to its edge, as it is
        // only given for a texture whose edge is clear (the rest of the program keeps the
        // texture repeating).
        bool const clamp = shape.clamped && found.triangles > 0;
        GLint wrap[2] = {GL_REPEAT, GL_REPEAT};
        if (clamp)
        {
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap[0]);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        float const* const texCoords =
            alike ? TexCoordsOfAlike(alike == 3 ? shape.triangle : shape.rectangle,
                                     found.triangles + found.rectangles)
                  : arrays.texCoords.data();
        DrawTexturedArrays(alike == 4 ? GL_QUADS : GL_TRIANGLES, arrays.vertices.data(), texCoords,
                           static_cast<GLsizei>(corners));
        if (clamp)
        {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap[1]);
        }
    }
    glDisable(GL_TEXTURE_2D);
    if (!generator.m_Screen)
        glDisable(GL_DEPTH_TEST);
    if (generator.m_Blend)
    {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }
    return static_cast<int>(found.triangles + found.rectangles);
}

} // namespace Particle
} // namespace Render
