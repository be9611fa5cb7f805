// Platform::StartUpTimes: how long the program took from its exec to the
// window and to its first picture on the screen, for the one line a person
// timing the start-up asks for.
//
// Contract:
// - MillisecondsSinceExec counts from the kernel's start time of this
//   process, which comes in clock ticks (10 ms on Linux): values are good
//   to that step.
// - The window notes how long its SDL_SetVideoMode took (NoteVideoModeTime);
//   the game calls SayFirstPictureTimes after each swap of the buffers.
//   With PORCHLARK_START_TIMES set in the environment the first call writes
//   one stderr line, "start-up: SDL_SetVideoMode <a> ms, exec to the first
//   picture <b> ms (<b/a> times)"; every other call, and every call without
//   the variable, does nothing.
#pragma once

namespace Platform
{

double MillisecondsSinceExec();
void NoteVideoModeTime(double milliseconds);
void SayFirstPictureTimes();

} // namespace Platform
