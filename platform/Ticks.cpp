/*
 * Switches GetTicks between SDL's clock and a held value; UseRealTicks keeps that value, and a
 * later advance continues from it.
 */
#include "platform/Ticks.h"

#include <SDL.h>

namespace
{
bool s_fixed = false;
unsigned int s_ticks = 0;
} // namespace

namespace Platform
{

unsigned int GetTicks()
{
    return s_fixed ? s_ticks : SDL_GetTicks();
}

void SetFixedTicks(unsigned int ticks)
{
    s_fixed = true;
    s_ticks = ticks;
}

void AdvanceFixedTicks(unsigned int ms)
{
    s_fixed = true;
    s_ticks += ms;
}

void UseRealTicks()
{
    s_fixed = false;
}

} // namespace Platform
