// The minimap's picture is the suburb seen from above: read through the
// HUD's own position mapping, with the extents the countdown hands it, the
// houses are drawn where the level's wall boxes stand them, the drop box at
// the level's centre, the open places between them are no house, and
// nothing on it looks like a station's dot.
#include "hud_support.h"

#include "game/Level.h"
#include "graphics/Image.h"
#include "gui/ZBImage.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using hud_test::HudTest;

namespace
{

typedef math::vector<double, 2> vec2;

struct Rgb
{
    int r, g, b;
};

bool Near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Text(Rgb c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

std::string At(vec2 p)
{
    return " at " + std::to_string(p[0]) + ", " + std::to_string(p[1]);
}

// A pixel of an image the GUI holds, (x, y) inside its picture (the image
// keeps a one-pixel border round it).
Rgb PixelOf(GUI::ZBImage const& image, int x, int y)
{
    Render::Texture::Image const* const data = image.textureImage();
    GUI::ZBImage::Rectangle const& r = image.textureRect();
    unsigned char const* p = data->m_Data + ((r.y + 1 + y) * data->m_Width + (r.x + 1 + x)) * 4;
    return Rgb{p[0], p[1], p[2]};
}

class MinimapPicture : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_TRUE(m_level.LoadSceneFile("resources/levels/suburbs/suburbs.scn"));
        // What the countdown hands the HUD.
        Hud().SetMiniMap("resources/gui/minimap.png", m_level.m_FirstDimension,
                         m_level.m_SecondDimension);
        ASSERT_NE(Hud().mMiniMapImage, nullptr);
    }
    void TearDown() override
    {
        m_level.FreeScene();
        HudTest::TearDown();
    }

    // The picture's pixel under a level point, found as the HUD places the
    // followed player's arrow there.
    Rgb At(vec2 p)
    {
        cHUD& hud = Hud();
        GUI::ZBImage const& map = *hud.mMiniMapImage;
        int const w = map.textureRect().w - 2;
        int const h = map.textureRect().h - 2;
        double const ox = cHUD::MiniMapOffset(p[0], hud.mMiniMapWidth, map.width());
        double const oy = cHUD::MiniMapOffset(p[1], hud.mMiniMapHeight, map.height());
        return PixelOf(map, static_cast<int>(ox / map.width() * w),
                       static_cast<int>(oy / map.height() * h));
    }

    // The level's houses: the wall boxes that are large both ways (the fence
    // is long and thin, posts, trees and lamps are small).
    std::vector<collision::Box> Houses() const
    {
        std::vector<collision::Box> out;
        for (collision::Box const& b : m_level.m_BoundingBoxes)
            if (b.m_U.length() > 2.0 && b.m_V.length() > 2.0)
                out.push_back(b);
        return out;
    }

    Level m_level;
};

vec2 Unit(vec2 v)
{
    return v / v.length();
}

TEST_F(MinimapPicture, HousesAreDrawnWhereTheLevelStandsThemAndNowhereElse)
{
    std::vector<collision::Box> const houses = Houses();
    ASSERT_EQ(9u, houses.size());
    Rgb const house = At(houses.front().m_BoundingCircle.center);
    for (collision::Box const& b : houses)
    {
        vec2 const c = b.m_BoundingCircle.center;
        EXPECT_TRUE(Near(At(c), house, 8)) << "house" << ::At(c) << ": " << Text(At(c));
        for (double su : {-0.7, 0.7})
            for (double sv : {-0.7, 0.7})
            {
                vec2 const p = c + b.m_U * su + b.m_V * sv;
                EXPECT_TRUE(Near(At(p), house, 8)) << "inside the house" << ::At(p);
            }
        // A metre and a half beyond each wall is yard, porch, walk or street.
        for (vec2 axis : {b.m_U, b.m_V})
            for (double side : {-1.0, 1.0})
            {
                vec2 const p = c + Unit(axis) * side * (axis.length() + 1.5);
                EXPECT_FALSE(Near(At(p), house, 24)) << "beside the house" << ::At(p);
            }
    }
    // Where the level stands stations, doors, gag stations and players there
    // is room to walk: no house.
    std::vector<vec2> open = m_level.m_NormalHotspots;
    open.insert(open.end(), m_level.m_GagHotspots.begin(), m_level.m_GagHotspots.end());
    open.insert(open.end(), m_level.m_StartLocations.begin(), m_level.m_StartLocations.end());
    for (auto const& door : m_level.m_TotHotspots)
        open.push_back(door.first);
    ASSERT_GT(open.size(), 30u);
    for (vec2 p : open)
        EXPECT_FALSE(Near(At(p), house, 24)) << "an open place" << ::At(p);
}

TEST_F(MinimapPicture, TheDropBoxLiesAtTheLevelsCentreInItsOwnColour)
{
    // The game stands the drop box at (0, 0), three metres round: its circle
    // is drawn that size, its rim just beyond.
    Rgb const drop = At(vec2(0.0, 0.0));
    Rgb const house = At(Houses().front().m_BoundingCircle.center);
    EXPECT_FALSE(Near(drop, house, 24));
    for (vec2 p : {vec2(2.2, 0.0), vec2(-2.2, 0.0), vec2(0.0, 2.2), vec2(0.0, -2.2)})
        EXPECT_TRUE(Near(At(p), drop, 8)) << "in the drop box" << ::At(p) << ": " << Text(At(p));
    for (int k = 0; k < 8; ++k)
    {
        double const a = k * M_PI / 4;
        vec2 const p(3.8 * std::cos(a), 3.8 * std::sin(a));
        EXPECT_FALSE(Near(At(p), drop, 24)) << "round the drop box" << ::At(p);
    }
}

TEST_F(MinimapPicture, NothingButTheDropBoxHasTheColourOfAStationsDot)
{
    cHUD& hud = Hud();
    std::vector<Rgb> dots;
    for (GUI::ZBImage const* dot : hud.mMiniMapDots)
    {
        int const w = dot->textureRect().w - 2;
        int const h = dot->textureRect().h - 2;
        dots.push_back(PixelOf(*dot, w / 2, h / 2));
    }
    ASSERT_EQ(8u, dots.size());
    GUI::ZBImage const& map = *hud.mMiniMapImage;
    int const w = map.textureRect().w - 2;
    int const h = map.textureRect().h - 2;
    // The drop box with its rim, in pixels round the centre.
    double const rim = 4.0 * w / hud.mMiniMapWidth;
    int like = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) < rim)
                continue;
            for (Rgb const dot : dots)
                if (Near(PixelOf(map, x, y), dot, 20) && ++like <= 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " looks like a dot "
                                  << Text(dot);
        }
    EXPECT_EQ(0, like);
}

} // namespace
