// Render::ReadClipMatrix: the current projection times model-view matrix of
// the OpenGL context, row by row, as Render::ViewFrustum takes it. Needs a
// current context.
#pragma once

#include "platform/Vector.h"

namespace Render
{

math::matrix<double, 4> ReadClipMatrix();

} // namespace Render
