// Render::Particle::DrawParticles: how the OpenGL renderer draws a particle
// generator, world or overlay: the generator's texture, depth test for the
// world and alpha blending when it blends, then every effect's live
// particles as squares of the effect's size, each turned by its rotation
// (z taken as 0 on the screen). An effect whose culling sphere lies outside
// the frustum is skipped; `frustum` may be null (no culling). Every state it
// switches on is off again afterwards. Needs the renderer's OpenGL context.
#pragma once

namespace Render
{

class ViewFrustum;

namespace Particle
{

class OpenGLParticleGenerator;

void DrawParticles(OpenGLParticleGenerator const& generator, ViewFrustum* frustum);

} // namespace Particle
} // namespace Render
