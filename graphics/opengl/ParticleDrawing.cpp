#include "graphics/opengl/ParticleDrawing.h"

#include "graphics/opengl/CornerTurn.h"
#include "graphics/opengl/TexturedArrays.h"
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/particles/ParticleEffect.h"
#include "graphics/particles/ParticleOutline.h"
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
// frame to frame so that no frame allocates once the largest count has been seen.
struct Corners
{
    std::vector<float> vertices;

    // Room for `squares` outlines of up to four corners.
    void Reserve(std::size_t squares)
    {
        if (vertices.size() < squares * 12)
            vertices.resize(squares * 12);
    }
};

Corners& Shared()
{
    static Corners corners;
    return corners;
}

// The texture coordinates of `squares` outlines: the same for every particle of a generator,
// so each outline's are kept (a few of them, for the generators of a frame) and written only
// as they grow.
float const* TexCoords(ParticleOutline const& outline, std::size_t squares)
{
    struct Kept
    {
        ParticleOutline outline;
        std::vector<float> coords;
    };
    static std::vector<Kept> kept;
    auto it =
        std::find_if(kept.begin(), kept.end(), [&](Kept const& k) { return k.outline == outline; });
    if (it == kept.end())
    {
        // Rarely more outlines than this draw in one frame; the oldest makes way.
        if (kept.size() == 8)
            kept.erase(kept.begin());
        kept.push_back(Kept{outline, {}});
        it = kept.end() - 1;
    }
    std::size_t const corners = static_cast<std::size_t>(outline.corners);
    std::vector<float>& coords = it->coords;
    for (std::size_t q = coords.size() / (corners * 2); q < squares; ++q)
        for (std::size_t k = 0; k < corners; ++k)
        {
            coords.push_back(static_cast<float>(outline.s[k]));
            coords.push_back(static_cast<float>(outline.t[k]));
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

// The particles of one effect that may show, in chain order.
struct Shown
{
    ParticleEffect const* effect;
    std::vector<ParticleObject const*> particles;
};

// Where the gathering of one effect's particles has got to.
struct Gathering
{
    ParticleObject const* next;
    std::vector<ParticleObject const*>* into;
    double reach;
};

// One particle of a gathering: kept when its square may show, with the rest of its record
// fetched for the placing. False once the chain has ended.
inline bool Gather(Gathering& g, ViewFrustum const* cull)
{
    ParticleObject const* const p = g.next;
    if (!cull || MayShow(*cull, p->position, g.reach))
    {
        __builtin_prefetch(p->rotation);
        g.into->push_back(p);
    }
    g.next = p->next;
    return g.next != nullptr;
}

// Of every effect that is drawn, the particles whose squares may show, in the effects' order;
// gives how many effects were kept in `shown` and adds up the particles in `total`.
std::size_t GatherShown(OpenGLParticleGenerator const& generator, ViewFrustum const* frustum,
                        std::vector<Shown>& shown, std::size_t& total)
{
    static std::vector<Gathering> gatherings;
    gatherings.clear();
    if (shown.size() < generator.m_Effects.size())
        shown.resize(generator.m_Effects.size());
    std::size_t kept = 0;
    for (ParticleEffect const* effect : generator.m_Effects)
    {
        // A square of no size has no area and draws nothing.
        if (effect->m_Size == 0 || effect->IsCulled(frustum, generator.m_Screen))
            continue;
        Shown& s = shown[kept++];
        s.effect = effect;
        s.particles.clear();
        // Culled by the square: what an outline reaches past it shows nothing.
        if (effect->m_Live)
            gatherings.push_back(Gathering{effect->m_Live, &s.particles,
                                           std::fabs(effect->m_Size * 0.5) * 1.5 + 1e-3});
    }
    // The chains are walked side by side, a particle of each in turn, so that the waits on
    // memory of the different chains overlap; each chain keeps its own order.
    ViewFrustum const* const cull = !generator.m_Screen ? frustum : nullptr;
    std::size_t active = gatherings.size();
    while (active > 1)
        for (std::size_t i = 0; i < active;)
        {
            if (Gather(gatherings[i], cull))
                ++i;
            else
                gatherings[i] = gatherings[--active];
        }
    if (active == 1)
        while (Gather(gatherings.front(), cull))
        {
        }
    total = 0;
    for (std::size_t i = 0; i < kept; ++i)
        total += shown[i].particles.size();
    return kept;
}

// Places the outlines of the particles from outline `at` on; the new end.
std::size_t PlaceOutlines(Shown const& shown, bool screen, ParticleOutline const& outline,
                          Corners& corners, std::size_t at)
{
    // The corners are placed and turned here, as a matrix push, translate, the rotations about
    // x, y and z and a pop would place them: a software driver spends far more on each matrix
    // change than the arithmetic costs.
    double const h = shown.effect->m_Size * 0.5;
    // The square's own corners are (-h, h), (-h, -h), (h, -h) and (h, h), exactly.
    int const count = outline.corners;
    double cornerX[4], cornerY[4];
    for (int k = 0; k < count; ++k)
    {
        cornerX[k] = h * (2 * outline.s[k] - 1);
        cornerY[k] = h * (2 * outline.t[k] - 1);
    }
    for (ParticleObject const* p : shown.particles)
    {
        double pairs[3][2];
        for (int axis = 0; axis < 3; ++axis)
            TurnOfDegrees(p->rotation[axis], pairs[axis][0], pairs[axis][1]);
        CornerTurn const turn(pairs);
        double const z0 = screen ? 0.0 : p->position[2];
        float* out = corners.vertices.data() + at * count * 3;
        for (int k = 0; k < count; ++k)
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

} // namespace

int DrawParticles(OpenGLParticleGenerator const& generator, ViewFrustum* frustum,
                  ParticleOutline const* outline)
{
    // Every effect's squares go to the driver in one draw, in the effects' order: one texture
    // and one state for all of them, so one draw gives the pixels the draws one by one gave.
    // Only the alpha test leaves out what lies outside the outline.
    ParticleOutline const whole;
    ParticleOutline const& shape = outline && generator.m_Blend ? *outline : whole;
    Corners& corners = Shared();
    std::size_t squares = 0;
    if (shape.corners > 0)
    {
        static std::vector<Shown> shown;
        std::size_t total = 0;
        std::size_t const effects = GatherShown(generator, frustum, shown, total);
        corners.Reserve(total);
        for (std::size_t i = 0; i < effects; ++i)
            squares = PlaceOutlines(shown[i], generator.m_Screen, shape, corners, squares);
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
    if (squares > 0)
    {
        // An outline reaching past the square samples the texture clamped to its edge, as it
        // is only given for a texture whose edge is clear (the rest of the program keeps the
        // texture repeating).
        GLint wrap[2] = {GL_REPEAT, GL_REPEAT};
        if (shape.clamped)
        {
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap[0]);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        DrawTexturedArrays(shape.corners == 3 ? GL_TRIANGLES : GL_QUADS, corners.vertices.data(),
                           TexCoords(shape, squares),
                           static_cast<GLsizei>(squares * static_cast<std::size_t>(shape.corners)));
        if (shape.clamped)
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
    return static_cast<int>(squares);
}

} // namespace Particle
} // namespace Render
