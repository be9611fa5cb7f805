// Where a widget of a page file sits on the shipped program's window, for
// the whole-program tests that click on it from outside: the page is built
// here the way the menu builds it, on a window of the program's size with
// the null renderer, so a change of the page's layout moves the click with
// the widget.
//
// Contract: builds the page file in the calling process and takes it down
// again (pictures and renderer included); there must be no game window or
// renderer of the test's own at the time. The centre of the widget named
// `id`, in window pixels; false when the file has no such widget. Main
// thread only.
#pragma once

#include <string>

bool WidgetCentreOnTheWindow(std::string const& pageFile, std::string const& id, int width,
                             int height, int& x, int& y);
