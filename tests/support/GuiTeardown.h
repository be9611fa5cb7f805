// The end of a test that showed the GUI: what the menu, the pictures, the
// input manager and the renderer leave behind, taken down in the one order
// that is safe.
//
// Close() always frees every texture and cached picture the GUI loaded; the
// flags add, in this order, the menu with its pages and widgets before the
// pictures, the input manager after them and the renderer last. Each part
// may already be gone. Tests that close a window of their own
// (GlWindowTest, gl_window::Close) leave out Renderer and close it after.
#pragma once

namespace gui_teardown
{

enum Part : unsigned
{
    Menu = 1u << 0,
    InputManager = 1u << 1,
    Renderer = 1u << 2,
};

void Close(unsigned parts = 0);

} // namespace gui_teardown
