// A null renderer for the marker tests (floor spots, stations, gag
// stations), run from the source tree so the real pictures under
// resources/hotspots/ are decoded. The shared marker textures are static, so
// every test ends by unloading them before the renderer goes.
#pragma once

#include "game/GagStation.h"
#include "game/Hotspot.h"
#include "game/Station.h"
#include "graphics/null/NullGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace marker_test
{

class MarkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        ASSERT_EQ(Render::Graphics::NullResourceID, Hotspot::SpotTexture);
        ASSERT_EQ(Render::Graphics::NullResourceID, Station::ArrowTexture);
        ASSERT_FALSE(GagStation::ms_TexturesInitalized);
        m_graphics = Render::NullGraphics::Create();
    }

    void TearDown() override
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        Station::UnloadTexture();
        Hotspot::UnloadTexture();
        GagStation::UnloadTextures();
        if (m_graphics)
            Render::Graphics::Destroy();
    }

    // Ends the renderer in the middle of a test.
    void DestroyRenderer()
    {
        Render::Graphics::Destroy();
        m_graphics = nullptr;
    }

    // Runs from a folder without pictures until the test ends.
    void LeaveSourceTree() { ASSERT_EQ(0, chdir(::testing::TempDir().c_str())); }

    // The world sprites showing a texture, in order of creation.
    std::vector<Render::Texture::OpenGLSprite*> SpritesOf(int texture) const
    {
        std::vector<Render::Texture::OpenGLSprite*> found;
        for (Render::Texture::OpenGLSprite* sprite : m_graphics->Sprites())
            if (sprite->m_ResourceID == texture)
                found.push_back(sprite);
        return found;
    }

    Render::NullGraphics* m_graphics = nullptr;
};

inline void ExpectColor(float const* actual, float r, float g, float b, char const* what)
{
    EXPECT_FLOAT_EQ(actual[0], r) << what;
    EXPECT_FLOAT_EQ(actual[1], g) << what;
    EXPECT_FLOAT_EQ(actual[2], b) << what;
}

inline void ExpectVector(math::vector<double, 3> const& actual, double x, double y, double z,
                         char const* what)
{
    EXPECT_DOUBLE_EQ(actual[0], x) << what;
    EXPECT_DOUBLE_EQ(actual[1], y) << what;
    EXPECT_DOUBLE_EQ(actual[2], z) << what;
}

// The colours 0 to 8 as the game shows them.
struct TableColor
{
    int colour;
    float r, g, b;
};

inline std::vector<TableColor> const& TableColors()
{
    static std::vector<TableColor> const colours = {
        {0, 0.0f, 0.0f, 0.0f}, {1, 1.0f, 0.0f, 0.0f},  {2, 0.0f, 1.0f, 0.0f},
        {3, 1.0f, 1.0f, 0.0f}, {4, 0.7f, 0.07f, 0.9f}, {5, 0.0f, 0.0f, 1.0f},
        {6, 1.0f, 0.5f, 0.0f}, {7, 1.0f, 0.8f, 0.0f},  {8, 1.0f, 1.0f, 1.0f},
    };
    return colours;
}

} // namespace marker_test
