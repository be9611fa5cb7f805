/*
 * Scales sizes and pictures from the design window to the actual one. ScaledPicture works out
 * separately, for columns and rows, which source pixels each destination pixel covers, then
 * multiplies the two weights to average over a rectangle. The same weighting serves both shrinking
 * and enlarging.
 */
#include "gui/PictureScale.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace GUI
{

int DesignPixels(int pixels, int window, int design)
{
    if (pixels <= 0)
        return pixels;
    // Adding half the divisor before dividing rounds to nearest: 10 pixels at window 1024 and
    // design 800 give (20480 + 800) / 1600 = 13, for an exact 12.8. The product is taken in long
    // long so that it cannot overflow int.
    long long const scaled = (static_cast<long long>(pixels) * window * 2 + design) / (2 * design);
    return static_cast<int>(std::max<long long>(1, scaled));
}

namespace
{

// How much of each source pixel along one axis a destination pixel covers:
// for destination pixel d, the source pixels first[d] .. first[d] + count - 1
// with their weights, which sum to 1.
struct Coverage
{
    std::vector<int> first;
    std::vector<std::vector<double>> weights;
};

// Shrinking 3 pixels to 2 gives a step of 1.5: the first destination pixel takes source 0 and half
// of source 1, weighted 2/3 and 1/3.
Coverage Cover(int source, int destination)
{
    Coverage c;
    double const step = static_cast<double>(source) / destination;
    for (int d = 0; d < destination; ++d)
    {
        double const from = d * step;
        double const to = from + step;
        int const first = static_cast<int>(std::floor(from));
        // A pixel that merely starts where the span ends is left out, and the cap keeps rounding
        // in the last span from reaching past the source.
        int const last = std::min(source - 1, static_cast<int>(std::ceil(to)) - 1);
        c.first.push_back(first);
        std::vector<double> w;
        for (int s = first; s <= last; ++s)
            w.push_back((std::min(to, s + 1.0) - std::max(from, double(s))) / step);
        c.weights.push_back(std::move(w));
    }
    return c;
}

} // namespace

Render::Texture::Image* ScaledPicture(Render::Texture::Image const& picture, int width, int height)
{
    std::unique_ptr<unsigned char[]> const rgba(picture.ConvertToRGBA(nullptr));
    Render::Texture::Image* const out =
        Render::Graphics::Instance()->CreateImage(width, height, 32);
    if (!out)
        return nullptr;
    Coverage const across = Cover(picture.m_Width, width);
    Coverage const down = Cover(picture.m_Height, height);
    long const row = picture.m_Width * 4L;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            double sum[4] = {0, 0, 0, 0};
            for (std::size_t j = 0; j < down.weights[y].size(); ++j)
                for (std::size_t i = 0; i < across.weights[x].size(); ++i)
                {
                    double const w = down.weights[y][j] * across.weights[x][i];
                    unsigned char const* const p = rgba.get() +
                                                   (down.first[y] + static_cast<long>(j)) * row +
                                                   (across.first[x] + static_cast<long>(i)) * 4;
                    // Colours are summed times alpha and divided by the summed alpha below. An
                    // opaque red and a clear pixel in equal parts thus stay full red, at alpha
                    // 128.
                    double const a = w * p[3];
                    sum[0] += a * p[0];
                    sum[1] += a * p[1];
                    sum[2] += a * p[2];
                    sum[3] += a;
                }
            unsigned char* const o = out->m_Data + (static_cast<long>(y) * width + x) * 4;
            // With no alpha in the covered area there is nothing to divide by, so the colour
            // becomes black.
            for (int k = 0; k < 3; ++k)
                o[k] =
                    sum[3] > 0
                        ? static_cast<unsigned char>(std::lround(std::min(255.0, sum[k] / sum[3])))
                        : 0;
            o[3] = static_cast<unsigned char>(std::lround(std::min(255.0, sum[3])));
        }
    return out;
}

} // namespace GUI
