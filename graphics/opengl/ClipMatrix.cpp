/*
 * Fetches the context's two current matrices, turns each from column order into row order and
 * multiplies them.
 */
#include "graphics/opengl/ClipMatrix.h"

#include <GL/gl.h>

namespace Render
{

namespace
{
// OpenGL hands matrices over column by column.
math::matrix<double, 4> ReadMatrix(GLenum which)
{
    GLdouble values[16] = {};
    glGetDoublev(which, values);
    math::matrix<double, 4> m;
    // Value 12, the x translation, goes to row 12 % 4 = 0 and column 12 / 4 = 3.
    for (int i = 0; i < 16; ++i)
        m[i % 4][i / 4] = values[i];
    return m;
}
} // namespace

math::matrix<double, 4> ReadClipMatrix()
{
    math::matrix<double, 4> const projection = ReadMatrix(GL_PROJECTION_MATRIX);
    math::matrix<double, 4> const modelView = ReadMatrix(GL_MODELVIEW_MATRIX);
    return projection * modelView;
}

} // namespace Render
