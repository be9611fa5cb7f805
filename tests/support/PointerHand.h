// The player's hand on the mouse, for tests under an X server: another X
// client moves the pointer, so the window gets the motion the server makes,
// as it gets a person's. Kept apart from the tests because Xlib's names
// (Window, None, Status) collide with the game's and GoogleTest's.
#pragma once

namespace pointer_hand
{
// Moves the pointer by (dx, dy) pixels from where it is; false when the
// display named by DISPLAY cannot be opened.
bool MoveBy(int dx, int dy);
} // namespace pointer_hand
