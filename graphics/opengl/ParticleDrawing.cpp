#include "graphics/opengl/ParticleDrawing.h"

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
    if (generator.m_Blend)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glAlphaFunc(GL_GREATER, 0.01f);
        glEnable(GL_ALPHA_TEST);
    }
    if (squares > 0)
        DrawTexturedArrays(GL_QUADS, corners.vertices.data(), corners.texCoords.data(),
                           static_cast<GLsizei>(squares * 4));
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
