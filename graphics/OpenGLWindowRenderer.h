// The OpenGL renderer's side of the game's window: installed into
// Window::RendererPort, it makes the renderer with
// Render::OpenGLGraphics::Create when the window has its context, hands the
// renderer the window's new sizes and destroys it with
// Render::Graphics::Destroy when the window closes.
//
// InstallOpenGLWindowRenderer installs the one such side; installing it
// again changes nothing. Whoever creates the game's window installs it first.
// Main thread only.
#pragma once

namespace Render
{

void InstallOpenGLWindowRenderer();

} // namespace Render
