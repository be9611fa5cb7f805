// Watching the game window on X11 for its loss from outside.
//
// A window destroyed by another client, or a connection to the X server
// that is cut (xkill, xdotool windowkill, the server going away), must end
// the program the way closing the window does, with the profiles saved.
// SDL 1.2 reports neither: the first shows only as X errors on the window,
// which Xlib's default handler answers by ending the process with status 1
// later on, and the second reaches only Xlib's fatal I/O handler.
//
// Contract:
// - WatchWindow() is called after every video mode the window sets; it
//   takes the window's X ids from SDL and puts the watch's X error handlers
//   in front of SDL's. Without X11 (another SDL video driver) it does
//   nothing. UnwatchWindow() after SDL has shut video down forgets them.
// - X errors about the game's windows mark the window lost and are
//   otherwise ignored; every other error goes on to the handler before.
// - CheckWindow() runs once a frame before the input is polled: now and
//   then it asks the server whether the window is still there, and once the
//   window is lost it puts one quit event into SDL's queue, so the game's
//   usual quit (clean-up, profiles written, status 0) follows.
// - A lost connection cannot be survived: the fatal I/O handler runs the
//   last words set with SetLastWords() (the game saves its profiles) and
//   ends the process with status 0.
// Main thread only.
#pragma once

namespace Platform
{

void WatchWindow();
void UnwatchWindow();
void CheckWindow();
bool WindowLost();
// Null: nothing to say. Runs at most once.
void SetLastWords(void (*lastWords)());

} // namespace Platform
