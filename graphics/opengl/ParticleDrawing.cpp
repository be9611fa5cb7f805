#include "graphics/opengl/ParticleDrawing.h"

#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/particles/ParticleEffect.h"

#include <GL/glew.h>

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
    float const h = static_cast<float>(effect.m_Size * 0.5);
    for (ParticleObject const* p = effect.m_Live; p; p = p->next)
    {
        glPushMatrix();
        glTranslated(p->position[0], p->position[1], screen ? 0.0 : p->position[2]);
        if (p->rotation[0] != 0)
            glRotated(p->rotation[0], 1, 0, 0);
        if (p->rotation[1] != 0)
            glRotated(p->rotation[1], 0, 1, 0);
        if (p->rotation[2] != 0)
            glRotated(p->rotation[2], 0, 0, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 1);
        glVertex2f(-h, h);
        glTexCoord2f(0, 0);
        glVertex2f(-h, -h);
        glTexCoord2f(1, 0);
        glVertex2f(h, -h);
        glTexCoord2f(1, 1);
        glVertex2f(h, h);
        glEnd();
        glPopMatrix();
    }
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
