// Render::DrawTexturedArrays: one draw call of corners given as client arrays (x, y, z and
// s, t per corner), with the texture, colour and blending already set by the caller. The
// sprite batch and the particle drawing both send their placed corners this way; the client
// array state is left as it was found.
#pragma once

#include <GL/glew.h>

namespace Render
{

inline void DrawTexturedArrays(GLenum primitive, float const* vertices, float const* texCoords,
                               GLsizei corners)
{
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(primitive, 0, corners);
    glPopClientAttrib();
}

} // namespace Render
