// SIGTERM and SIGINT end the game the way closing its window does, at any
// point after WatchQuitSignals: the window's creation, the level's loading
// and any frame included.
//
// The handlers only note the request and wake a watching thread. The main
// thread, once a frame before it polls its input, turns the request into
// one quit event of SDL's (PostQuitWhenAsked), so the game's usual quit
// follows: clean-up, profiles written, status 0.
//
// The main thread may take as long as it needs to get to its next frame (a
// level load on a loaded machine, an X server slow to answer): the request
// waits for it, and the game's own quit saves the profiles. The watching
// thread ends the game itself only where that is safe, and never touches
// the game's data while the main thread might:
// - Waiting in a call that touches none of the game's data and may wait
//   for good (SDL_SetVideoMode waiting for a full-screen grab with no
//   window manager; the X server's first answer, a buffer swap or an event
//   poll of a server that is stopped), marked by an UninterruptibleCall:
//   after `graceSeconds` the thread runs the last words (the game saves its
//   profiles) and ends the process with status 0. The main thread cannot
//   leave the call meanwhile: leaving waits while the thread saves, and the
//   process ends first.
// - Once the game's clean-up is under way (NoteCleanUpUnderWay) the thread
//   leaves the profiles to it, and ends the process with status 0 only if
//   the clean-up itself has not ended it within another grace.
// - A second signal ends the game at once: inside an UninterruptibleCall
//   with the profiles saved and status 0; anywhere else with the profiles
//   as last saved (the main thread may be changing them), one line saying
//   so and status 1. The saved file is replaced whole or not at all, so it
//   is never left half written.
//
// Contract: WatchQuitSignals is called once, from the main thread, before
// SDL starts (SDL then leaves the handlers in place); everything else here
// is for the main thread too. Nothing here throws.
#pragma once

namespace Platform
{

void WatchQuitSignals(void (*lastWords)(), int graceSeconds);

// One SDL quit event, the first time it is called after a signal came.
void PostQuitWhenAsked();

void NoteCleanUpUnderWay();

// Held across a call the main thread may wait in for good, during which it
// touches none of the game's data.
class UninterruptibleCall
{
public:
    UninterruptibleCall();
    ~UninterruptibleCall();
    UninterruptibleCall(UninterruptibleCall const&) = delete;
    UninterruptibleCall& operator=(UninterruptibleCall const&) = delete;
};

} // namespace Platform
