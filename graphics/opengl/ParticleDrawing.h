// Render::Particle::DrawParticles: how the OpenGL renderer draws a particle
// generator, world or overlay: the generator's texture, depth test for the
// world and alpha blending when it blends, then every effect's live
// particles as squares of the effect's size, each turned by its rotation
// (z taken as 0 on the screen), all in one draw in the effects' order. An
// effect whose culling sphere lies outside the frustum is skipped, and so is
// a world particle whose square lies wholly outside it, or an effect of size
// 0: what is left out would not have drawn a pixel. `frustum` may be null (no
// culling). Of a generator that blends, each particle is drawn as the
// `outline` of its texture (Render::Particle::ParticleOutline: the part of
// the square that can pass the alpha test, with the square's texel mapping):
// its one triangle for a particle small on the screen, its rectangle for a
// large one, all in one draw; that shows the pixels of the whole square up to
// the rounding of the edges and of the texture filtering. Without an outline
// or blending, the whole square. Every state it switches on is off again
// afterwards, whether or not anything was drawn, and a texture clamped for a
// triangle repeats again. Gives the number of particles drawn. Needs the
// renderer's OpenGL context.
#pragma once

namespace Render
{

class ViewFrustum;

namespace Particle
{

class OpenGLParticleGenerator;
struct ParticleOutline;

int DrawParticles(OpenGLParticleGenerator const& generator, ViewFrustum* frustum,
                  ParticleOutline const* outline = nullptr);

} // namespace Particle
} // namespace Render
