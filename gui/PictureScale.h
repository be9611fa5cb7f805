// The GUI's pictures are drawn for a window of DesignWidth x DesignHeight
// pixels (the window the game opens, and the menu's). In a window of any
// other size a picture file is shown scaled by the window's width over
// DesignWidth across and its height over DesignHeight down, as its text is:
// every page then takes the same share of the window at every size, and a
// page that fits the design window fits them all.
//
// Contract:
// - DesignPixels gives the size in pixels of `pixels` design pixels in a
//   window `window` pixels long on an axis whose design length is `design`:
//   rounded to the nearest pixel and at least 1 (for a positive `pixels`).
// - ScaledPicture makes a new 32-bit image of `width` x `height` pixels
//   (both above 0) through the renderer, each of its pixels the average of
//   the part of `picture` it covers, colours weighted by their alpha so that
//   clear pixels lend no colour to the edges. The caller owns it (the
//   renderer's DeleteImage).
#pragma once

namespace Render
{
namespace Texture
{
class Image;
}
} // namespace Render

namespace GUI
{

constexpr int DesignWidth = 800;
constexpr int DesignHeight = 600;

int DesignPixels(int pixels, int window, int design);

Render::Texture::Image* ScaledPicture(Render::Texture::Image const& picture, int width, int height);

} // namespace GUI
