// The one millisecond tick source of the program. Everything that reads
// SDL's ticks (the game clock, the polling timer, the splash and double-click
// timing) reads them here, so that tests can hold the clock at exact values.
#pragma once

namespace Platform
{

// SDL's milliseconds since start-up, or the value tests have set.
unsigned int GetTicks();

// Tests: hold the tick count at `ticks` until UseRealTicks() (or the next call).
void SetFixedTicks(unsigned int ticks);
void AdvanceFixedTicks(unsigned int ms);
void UseRealTicks();

} // namespace Platform

namespace SDL
{
// The clock policy of utility::timer.
struct SDL_timer_func
{
    unsigned int operator()() const { return Platform::GetTicks(); }
};
} // namespace SDL
