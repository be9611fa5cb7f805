// Render::Particle::ParticleOutline: the part of a particle's square that the renderer sends to
// be drawn, for a texture drawn blended with the alpha test on.
//
// A fragment whose filtered alpha is 0 fails the alpha test and changes nothing, not even the
// depth. Linear filtering takes a texel only for points less than a texel from its centre (u
// within (x - 0.5, x + 1.5) for texel column x, counted in texels from the texture's left edge,
// going round to the other edge as the texture repeats), so the points that can show lie within
// that reach of a texel with alpha above 0. The outline holds every such point and half a texel
// more all round (far more than the rounding of corners and of the rasteriser's edges), with
// the square's own texel mapping: the corner with texture coordinates (s, t) lies at
// (h (2s - 1), h (2t - 1)) of a square of half side h, as the square's corners (0, 1), (0, 0),
// (1, 0) and (1, 1) lie at (-h, h), (-h, -h), (h, -h) and (h, h). Drawn so, a particle shows
// the pixels its whole square shows, up to the rounding of the edges and of the texture
// filtering.
//
// Contract: the outline gives a rectangle, the whole square or a part of it (four corners, in
// the square's order), or nothing (no corner: no texel shows); and, for a texture whose
// outermost texels are all clear, one triangle about what can show as well (three corners).
// A software rasteriser pays for each small triangle about as much as for its pixels, so a
// particle small on the screen is best drawn as the one triangle, a large one as the
// rectangle's two, which cover less (`extra` tells how much less). The triangle may reach past
// the square, and must then be drawn with the texture clamped to its edge (`clamped`): with
// the texture's edge clear, clamping samples what repeating does inside the square (for the
// rectangle too), and outside it every sample is clear.
#pragma once

#include <vector>

namespace Render
{
namespace Particle
{

struct ParticleOutline
{
    // Which texels of one row of a texture have alpha above 0: the first and the last column
    // of them, first > last when none has.
    struct ShownRow
    {
        int first;
        int last;
    };

    struct Corners
    {
        // 4, 3 or 0.
        int count;
        // Texture coordinates of the corners, in drawing order.
        double s[4];
        double t[4];

        bool operator==(Corners const& other) const;
    };

    // The whole square, and no triangle.
    ParticleOutline();

    // The outline of a texture of width x height texels, given the shown texels of each row
    // from the texture's bottom row (t = 0) up. The whole square when the sizes are not above 0
    // or the rows do not match them.
    static ParticleOutline Of(int width, int height, std::vector<ShownRow> const& rows);

    bool operator==(ParticleOutline const& other) const;
    bool operator!=(ParticleOutline const& other) const { return !(*this == other); }

    Corners rectangle;
    // No corner when the texture's edge is not clear.
    Corners triangle;
    // The triangle reaches past the square.
    bool clamped;
    // The triangle's area less the rectangle's, as a share of the square's.
    double extra;
};

} // namespace Particle
} // namespace Render
