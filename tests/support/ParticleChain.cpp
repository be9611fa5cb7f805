/*
 * Counts by following next to null; an empty chain gives 0.
 */
#include "ParticleChain.h"

#include "graphics/particles/ParticleManager.h"

int ChainLength(Render::Particle::ParticleObject const* chain)
{
    int n = 0;
    for (; chain; chain = chain->next)
        ++n;
    return n;
}
