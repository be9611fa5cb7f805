// The exact bytes of rendered texts, pinned as checksums: whatever the glyph path does to be
// fast (sizing a face only when its size changes, keeping glyphs), every text must come out as
// it always did. The cases run in order through the same shared faces, so sizes, styles and
// resolutions change between them the way a page full of labels changes them.
#include "graphics/Image.h"
#include "graphics/Text.h"
#include "graphics/font/FontFamily.h"
#include "graphics/null/NullGraphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// FNV-1a over the measurement and the pixels.
std::uint64_t Checksum(Render::Text const& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](unsigned char byte)
    {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (int const value : {text.m_Width, text.m_Height, text.m_Baseline})
        for (int shift = 0; shift < 32; shift += 8)
            add(static_cast<unsigned char>(value >> shift));
    Render::Texture::Image const& image = *text.m_Image.get();
    for (int i = 0; i < image.m_Width * image.m_Height; ++i)
        add(image.m_Data[i]);
    return hash;
}

struct TextCase
{
    char const* text;
    int width, height; // 1/64 point
    bool bold, italic;
    int resolutionX, resolutionY;
    std::uint64_t checksum;
};

} // namespace

TEST(TextBytes, EveryTextRendersTheBytesItAlwaysHad)
{
    Render::NullGraphics::Create(800, 600);
    Render::FontFamily family("resources/fonts/verasans.fontfamily");
    std::vector<TextCase> const cases{
        {"Porchlark", 12 * 64, 0, false, false, 800, 600, 0xa03a9199f2915efaull},
        {"The quick brown fox jumps over the lazy dog", 12 * 64, 0, false, false, 800, 600,
         0x5f0ea359545a43f9ull},
        {"Porchlark", 20 * 64, 0, false, false, 800, 600, 0xc46e75a469620487ull},
        {"Porchlark", 12 * 64, 0, false, false, 800, 600, 0xa03a9199f2915efaull},
        {"AVAWAY To Wa LT", 16 * 64, 0, false, false, 800, 600, 0x728353bc4e66070eull},
        {"Start game", 14 * 64, 0, true, false, 800, 600, 0x6df88aff5b9f7818ull},
        {"Start game", 14 * 64, 0, false, true, 800, 600, 0x7b30ca3aca97000cull},
        {"Start game", 14 * 64, 0, true, true, 800, 600, 0x34a1bf864dcd09c9ull},
        {"Start game", 14 * 64, 0, false, false, 800, 600, 0xbba3aaef696659e3ull},
        {"0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 9 * 64, 11 * 64, false, false, 800, 600,
         0x42eadf12337520d6ull},
        {"Tall and narrow", 8 * 64, 24 * 64, false, false, 800, 600, 0xffade9926fc6dc98ull},
        {"Bigger window", 12 * 64, 0, false, false, 1024, 768, 0x6b4368a14cab48bdull},
        {"Porchlark", 12 * 64, 0, false, false, 800, 600, 0xa03a9199f2915efaull},
        {"\xC8\xFF high bytes\n", 10 * 64, 0, false, false, 800, 600, 0x85b8fcd773b5d7eaull},
        {"i", 4 * 64, 0, false, false, 800, 600, 0x87138d3b9593f111ull},
    };
    for (TextCase const& c : cases)
    {
        family.SetDeviceResolution(c.resolutionX, c.resolutionY);
        Render::Text text(&family);
        text.m_Text = c.text;
        text.m_CharWidth = c.width;
        text.m_CharHeight = c.height;
        text.m_Bold = c.bold;
        text.m_Italic = c.italic;
        // Measuring at another size in between must not leak into the rendering.
        Render::Text other(&family);
        other.m_Text = "measure";
        other.m_CharWidth = c.width + 64;
        other.ComputeDimensions();
        text.Render();
        EXPECT_EQ(Checksum(text), c.checksum) << c.text;
    }
    Render::Graphics::Destroy();
}
