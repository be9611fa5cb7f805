#include "graphics/opengl/ParticleDrawing.h"

#include "graphics/opengl/CornerTurn.h"
#include "graphics/opengl/TexturedArrays.h"
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/particles/ParticleEffect.h"
#include "graphics/particles/ParticleTurn.h"

#include <GL/glew.h>

#include <vector>

namespace Render
{
namespace Particle
{

namespace
{
void DrawQuads(ParticleEffect const& effect, ViewFrustum* frustum, bool screen)
{
    if (effect.IsCulled(frustum, screen))
        return;
    // The corners are placed and turned here, as a matrix push, translate, the rotations about
    // x, y and z and a pop would place them, and the whole effect goes to the driver in one
    // draw: a software driver spends far more on each matrix change and begin/end pair than
    // the arithmetic costs.
    static std::vector<float> vertices;
    static std::vector<float> texCoords;
    vertices.clear();
    texCoords.clear();
    double const h = effect.m_Size * 0.5;
    double const cornerX[4] = {-h, -h, h, h};
    double const cornerY[4] = {h, -h, -h, h};
    float const cornerS[4] = {0, 0, 1, 1};
    float const cornerT[4] = {1, 0, 0, 1};
    for (ParticleObject const* p = effect.m_Live; p; p = p->next)
    {
        double pairs[3][2];
        for (int axis = 0; axis < 3; ++axis)
            TurnOfDegrees(p->rotation[axis], pairs[axis][0], pairs[axis][1]);
        CornerTurn const turn(pairs);
        double const z0 = screen ? 0.0 : p->position[2];
        for (int k = 0; k < 4; ++k)
        {
            double x = 0.0;
            double y = 0.0;
            double z = 0.0;
            turn.Apply(cornerX[k], cornerY[k], x, y, z);
            vertices.push_back(static_cast<float>(p->position[0] + x));
            vertices.push_back(static_cast<float>(p->position[1] + y));
            vertices.push_back(static_cast<float>(z0 + z));
            texCoords.push_back(cornerS[k]);
            texCoords.push_back(cornerT[k]);
        }
    }
    if (vertices.empty())
        return;
    DrawTexturedArrays(GL_QUADS, vertices.data(), texCoords.data(),
                       static_cast<GLsizei>(vertices.size() / 3));
}
} // namespace

void DrawParticles(OpenGLParticleGenerator const& generator, ViewFrustum* frustum)
{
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
    for (ParticleEffect const* effect : generator.m_Effects)
        DrawQuads(*effect, frustum, generator.m_Screen);
    glDisable(GL_TEXTURE_2D);
    if (!generator.m_Screen)
        glDisable(GL_DEPTH_TEST);
    if (generator.m_Blend)
    {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }
}

} // namespace Particle
} // namespace Render
