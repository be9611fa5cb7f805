// How many particle records a chain (a free list, an effect's live or
// pending records) links, for the tests and benchmarks that check that no
// record is lost or handed out twice.
#pragma once

#include "graphics/particles/ParticleManager.h"

inline int ChainLength(Render::Particle::ParticleObject const* chain)
{
    int n = 0;
    for (; chain; chain = chain->next)
        ++n;
    return n;
}
