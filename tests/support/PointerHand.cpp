/*
 * Opens its own X connection per move; XSync makes the server handle the warp before the
 * connection closes.
 */
#include "support/PointerHand.h"

#include <X11/Xlib.h>

namespace pointer_hand
{
bool MoveBy(int dx, int dy)
{
    Display* const hand = XOpenDisplay(nullptr);
    if (!hand)
        return false;
    XWarpPointer(hand, None, None, 0, 0, 0, 0, dx, dy);
    XSync(hand, False);
    XCloseDisplay(hand);
    return true;
}
} // namespace pointer_hand
