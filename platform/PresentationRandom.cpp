/*
 * Draws come from an installed source first, then from the separate stream, then from std::rand,
 * and every switch between them restarts the draw count.
 */
#include "platform/PresentationRandom.h"

#include <cstdlib>
#include <random>

namespace Platform
{

namespace
{
std::function<int()> s_source;
long s_draws = 0;
bool s_apart = false;
std::minstd_rand s_stream;
} // namespace

int PresentationRandom::Next()
{
    ++s_draws;
    if (s_source)
        return s_source();
    // Widened before adding 1, since RAND_MAX may be the largest int; the remainder runs from 0 to
    // RAND_MAX.
    if (s_apart)
        return static_cast<int>(s_stream() % (static_cast<unsigned long>(RAND_MAX) + 1));
    return std::rand();
}

void PresentationRandom::Use(std::function<int()> source)
{
    s_source = std::move(source);
    s_draws = 0;
}

long PresentationRandom::Draws()
{
    return s_draws;
}

void PresentationRandom::KeepApart(unsigned seed)
{
    s_stream.seed(seed);
    s_apart = true;
    s_draws = 0;
}

void PresentationRandom::Share()
{
    s_apart = false;
    s_draws = 0;
}

bool PresentationRandom::Apart()
{
    return s_apart;
}

} // namespace Platform
