// Render::Particle::WalkSideBySide: walks of several particle chains taken a
// step of each in turn.
//
// A walk over a chain waits on memory for every record it comes to; walked
// side by side, the waits of the different chains overlap. Each chain is
// still walked in its own order. `step(walk)` takes one step and is false
// once that walk has ended, which drops it; the last walk left is handed to
// `last`, which finishes it alone (in a loop of its own, where it has no
// other to overlap with). The order of the walks in the vector changes.
#pragma once

#include <cstddef>
#include <vector>

namespace Render
{
namespace Particle
{

template <class Walk, class Step, class Last>
void WalkSideBySide(std::vector<Walk>& walks, Step step, Last last)
{
    std::size_t active = walks.size();
    while (active > 1)
        for (std::size_t i = 0; i < active;)
        {
            if (step(walks[i]))
                ++i;
            else
                walks[i] = walks[--active];
        }
    if (active == 1)
        last(walks.front());
}

} // namespace Particle
} // namespace Render
