/*
 * Passes each draw to the installed source or std::rand, and keeps the seeding of the separate
 * generators in step.
 */
#include "game/PlayerRandom.h"

#include "platform/PresentationRandom.h"

#include <cstdlib>
#include <ctime>

std::function<int()> PlayerRandom::s_source;
long PlayerRandom::s_draws = 0;
std::function<unsigned()> PlayerRandom::s_seedClock;

int PlayerRandom::Next()
{
    // Counted before the source runs, so a source that calls Draws sees its own draw included.
    ++s_draws;
    return s_source ? s_source() : std::rand();
}

void PlayerRandom::Use(std::function<int()> source)
{
    s_source = std::move(source);
    s_draws = 0;
}

long PlayerRandom::Draws()
{
    return s_draws;
}

void PlayerRandom::SeedRand(unsigned seed)
{
    std::srand(seed);
    if (Platform::PresentationRandom::Apart())
        Platform::PresentationRandom::KeepApart(seed);
}

void PlayerRandom::Seed(unsigned seed)
{
    SeedRand(seed);
    // lrand48 keeps its own state, which std::srand does not touch.
    srand48(static_cast<long>(seed));
}

unsigned PlayerRandom::SeedClock()
{
    return s_seedClock ? s_seedClock() : static_cast<unsigned>(std::time(nullptr));
}

void PlayerRandom::UseSeedClock(std::function<unsigned()> clock)
{
    s_seedClock = std::move(clock);
}
