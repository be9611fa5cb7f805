// The outline a particle is drawn as, for the game's particle pictures and a few small masks:
// every point of the square where linear filtering, repeating at the edges, takes a texel with
// alpha above 0 lies inside the outline's rectangle and inside its triangle, half a texel clear
// of their edges; the triangle is there only for a picture with a clear edge, and says how much
// more it covers.
#include "graphics/Image.h"
#include "graphics/particles/ParticleOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Render::Particle::ParticleOutline;

// Which texels show, row by row from the texture's bottom (t = 0) up.
struct Mask
{
    int width = 0;
    int height = 0;
    std::vector<std::vector<bool>> shown;

    bool At(int x, int v) const
    {
        return shown[static_cast<std::size_t>((v % height + height) % height)]
                    [static_cast<std::size_t>((x % width + width) % width)];
    }

    std::vector<ParticleOutline::ShownRow> Rows() const
    {
        std::vector<ParticleOutline::ShownRow> rows;
        for (std::vector<bool> const& row : shown)
        {
            ParticleOutline::ShownRow r{0, -1};
            for (int x = 0; x < width; ++x)
                if (row[static_cast<std::size_t>(x)])
                {
                    r.first = std::min(r.first > r.last ? x : r.first, x);
                    r.last = x;
                }
            rows.push_back(r);
        }
        return rows;
    }
};

// Rows as drawn, top first: '#' shows.
Mask Drawn(std::vector<std::string> const& picture)
{
    Mask mask;
    mask.height = static_cast<int>(picture.size());
    mask.width = static_cast<int>(picture.front().size());
    for (auto row = picture.rbegin(); row != picture.rend(); ++row)
    {
        std::vector<bool> shown;
        for (char const c : *row)
            shown.push_back(c == '#');
        mask.shown.push_back(shown);
    }
    return mask;
}

Mask Picture(std::string const& path)
{
    std::unique_ptr<Render::Texture::Image> const image(Render::Texture::Image::LoadTheImage(path));
    Mask mask;
    if (!image || image->GetBpp() != 32)
        return mask;
    mask.width = image->m_Width;
    mask.height = image->m_Height;
    // The texture's bottom row is the image's last.
    for (int v = 0; v < mask.height; ++v)
    {
        std::vector<bool> shown;
        for (int x = 0; x < mask.width; ++x)
            shown.push_back(image->m_Data[((mask.height - 1 - v) * mask.width + x) * 4 + 3] != 0);
        mask.shown.push_back(shown);
    }
    return mask;
}

// True when linear filtering at (u, v), in texels from the texture's bottom left, repeating,
// gives weight to a shown texel.
bool CanShow(Mask const& mask, double u, double v)
{
    int const x0 = static_cast<int>(std::floor(u - 0.5));
    int const y0 = static_cast<int>(std::floor(v - 0.5));
    double const fx = u - 0.5 - x0, fy = v - 0.5 - y0;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            if ((dx ? fx : 1 - fx) > 0 && (dy ? fy : 1 - fy) > 0 && mask.At(x0 + dx, y0 + dy))
                return true;
    return false;
}

// How far (u, v) lies inside the shape, in texels: the least distance to the line of an edge,
// below 0 outside. An edge on the square's own edge does not count: the whole square ends there.
double Inside(ParticleOutline::Corners const& shape, Mask const& mask, double u, double v)
{
    double least = HUGE_VAL;
    for (int k = 0; k < shape.count; ++k)
    {
        int const n = (k + 1) % shape.count;
        double const ax = shape.s[k] * mask.width, ay = shape.t[k] * mask.height;
        double const bx = shape.s[n] * mask.width, by = shape.t[n] * mask.height;
        if ((ax == bx && (ax == 0 || ax == mask.width)) ||
            (ay == by && (ay == 0 || ay == mask.height)))
            continue;
        // Counter-clockwise: the inside lies to the left of each edge.
        double const cross = (bx - ax) * (v - ay) - (by - ay) * (u - ax);
        least = std::min(least, cross / std::hypot(bx - ax, by - ay));
    }
    return least;
}

// As a share of the square's.
double Area(ParticleOutline::Corners const& shape)
{
    double twice = 0;
    for (int k = 0; k < shape.count; ++k)
    {
        int const n = (k + 1) % shape.count;
        twice += shape.s[k] * shape.t[n] - shape.s[n] * shape.t[k];
    }
    return twice / 2;
}

struct Case
{
    char const* name;
    Mask mask;
    bool triangle;
    // The rectangle is the whole square.
    bool whole;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases = {
        {"one texel", Drawn({"......", "......", "..#...", "......", "......", "......"}), true,
         false},
        {"a blob",
         Drawn({"........", "..###...", ".#####..", ".####...", "..##....", "........", "........",
                "........"}),
         true, false},
        // Past the right edge, repeating, the blob reaches the left one: kept whole across.
        {"on the right edge",
         Drawn({"........", "........", ".....###", "......##", "........", "........"}), false,
         false},
        {"on the bottom edge",
         Drawn({"........", "........", "........", "...##...", "...###..", "...#...."}), false,
         false},
        {"everywhere", Drawn({"#..#", "....", "....", "#..#"}), false, true},
        {"the game's whipper", Picture("resources/particles/whipper.png"), true, true},
        {"the game's cream pie", Picture("resources/particles/creampie.png"), true, false},
        {"the game's coal", Picture("resources/particles/bagocoal.png"), true, false},
        {"the game's snake", Picture("resources/particles/snakecan.png"), false, false},
        {"the game's star", Picture("resources/particles/star.png"), true, true},
        {"the game's boost", Picture("resources/particles/boost.png"), false, true},
    };
    return cases;
}

TEST(ParticleOutline, HoldsEveryPointThatCanShow)
{
    for (Case const& c : Cases())
    {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.mask.width, 0);
        ParticleOutline const outline =
            ParticleOutline::Of(c.mask.width, c.mask.height, c.mask.Rows());
        ASSERT_EQ(outline.rectangle.count, 4);
        EXPECT_EQ(outline.rectangle == ParticleOutline().rectangle, c.whole);
        EXPECT_LE(Area(outline.rectangle), 1.0);
        EXPECT_EQ(outline.triangle.count, c.triangle ? 3 : 0);
        if (c.triangle)
        {
            EXPECT_NEAR(outline.extra, Area(outline.triangle) - Area(outline.rectangle), 1e-12);
        }
        // A triangle reaching past the square samples the texture clamped to its edge, which
        // repeating gives inside the square only when the edge is clear.
        bool past = false;
        for (int k = 0; k < outline.triangle.count; ++k)
            past = past || outline.triangle.s[k] < 0 || outline.triangle.s[k] > 1 ||
                   outline.triangle.t[k] < 0 || outline.triangle.t[k] > 1;
        EXPECT_EQ(outline.clamped, past);
        if (outline.triangle.count > 0)
        {
            for (int x = 0; x < c.mask.width; ++x)
                EXPECT_FALSE(c.mask.At(x, 0) || c.mask.At(x, c.mask.height - 1)) << x;
            for (int v = 0; v < c.mask.height; ++v)
                EXPECT_FALSE(c.mask.At(0, v) || c.mask.At(c.mask.width - 1, v)) << v;
        }
        long showing = 0;
        double closest = HUGE_VAL, closestInTriangle = HUGE_VAL;
        int const steps = 16;
        for (int j = 0; j <= c.mask.height * steps; ++j)
            for (int i = 0; i <= c.mask.width * steps; ++i)
            {
                double const u = static_cast<double>(i) / steps, v = static_cast<double>(j) / steps;
                if (!CanShow(c.mask, u, v))
                    continue;
                ++showing;
                closest = std::min(closest, Inside(outline.rectangle, c.mask, u, v));
                if (c.triangle)
                    closestInTriangle =
                        std::min(closestInTriangle, Inside(outline.triangle, c.mask, u, v));
            }
        EXPECT_GT(showing, 0);
        // Half a texel beyond the filter's reach, less the grid's step.
        EXPECT_GE(closest, 0.5 - 1.0 / steps) << showing << " points can show";
        EXPECT_GE(closestInTriangle, 0.5 - 1.0 / steps) << showing << " points can show";
    }
}

// The triangles of the round pie and coal cover less than their squares; the whipper's star
// needs a triangle larger than its square.
TEST(ParticleOutline, TheRoundPicturesTriangleIsSmallerThanTheirSquare)
{
    for (char const* picture : {"creampie", "bagocoal"})
    {
        Mask const mask = Picture(std::string("resources/particles/") + picture + ".png");
        ParticleOutline const outline = ParticleOutline::Of(mask.width, mask.height, mask.Rows());
        EXPECT_LT(Area(outline.triangle), 0.9) << picture;
    }
    Mask const whipper = Picture("resources/particles/whipper.png");
    ParticleOutline const outline =
        ParticleOutline::Of(whipper.width, whipper.height, whipper.Rows());
    EXPECT_GT(outline.extra, 0.2);
}

TEST(ParticleOutline, ATextureWithNothingShownHasNoOutlineAndBadSizesTheWholeSquare)
{
    Mask const clear = Drawn({"....", "....", "....", "...."});
    EXPECT_EQ(ParticleOutline::Of(4, 4, clear.Rows()).rectangle.count, 0);
    EXPECT_EQ(ParticleOutline::Of(0, 4, clear.Rows()), ParticleOutline());
    EXPECT_EQ(ParticleOutline::Of(4, 3, clear.Rows()), ParticleOutline());
}

} // namespace
