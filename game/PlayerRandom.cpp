#include "game/PlayerRandom.h"

#include <cstdlib>

std::function<int()> PlayerRandom::s_source;
long PlayerRandom::s_draws = 0;

int PlayerRandom::Next()
{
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
