// The minimap's arrow as a player reads it: drawn on the OpenGL renderer, its
// tip points the way the followed player faces, which is the way running
// forward takes him across the map (the map's x is the level's x, its y
// grows downwards with the level's y).
//
// The arrow's pixels are what changes when the arrows are switched off; its
// tip is the one of them farthest from their middle.
#include "hud_gl_support.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

double const Pi = 3.14159265358979;

class MinimapArrow : public hud_gl::HudGL, public ::testing::WithParamInterface<double>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HudGL::SetUp());
        player_ = &AddPlayer(0);
        player_->mCamera.center = math::vector<double, 3>(0.0, 0.0, 0.0);
        player_->mCamera.eye = math::vector<double, 3>(-1.0, 0.5, 0.0);
        player_->mCamera.up = math::vector<double, 3>(0.0, 1.0, 0.0);
        player_->mCamera.ComputeNewVectors();
        hud = cHUD::GetHUD();
        hud->SetMiniMap("resources/gui/minimap.png", 40.0, 40.0);
        hud->SetPlayer(player_, 0, true);
    }

    std::vector<unsigned char> Frame(bool arrows)
    {
        hud->ShowExtraHUD(arrows);
        hud->Update(0, false);
        menu->draw();
        Render::Graphics::Instance()->RenderAll();
        std::vector<unsigned char> pixels(800 * 600 * 4);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    idle_player::IdlePlayer* player_ = nullptr;
    cHUD* hud = nullptr;
};

TEST_P(MinimapArrow, TheTipPointsTheWayThePlayerRuns)
{
    player_->mCamera.SetCameraAngle(GetParam());
    // Running forward moves the player along the camera's view on the ground.
    double const ahead[2] = {player_->mCamera.mView[0], player_->mCamera.mView[2]};
    ASSERT_GT(std::hypot(ahead[0], ahead[1]), 0.5);

    std::vector<unsigned char> const shown = Frame(true);
    std::vector<unsigned char> const hidden = Frame(false);
    // The arrow's pixels, x to the right and y down the window.
    std::vector<std::pair<int, int>> arrow;
    for (int row = 0; row < 600; ++row)
        for (int x = 0; x < 800; ++x)
        {
            std::size_t const i = (static_cast<std::size_t>(row) * 800 + x) * 4;
            if (std::abs(shown[i] - hidden[i]) + std::abs(shown[i + 1] - hidden[i + 1]) +
                    std::abs(shown[i + 2] - hidden[i + 2]) >
                60)
                arrow.emplace_back(x, 599 - row);
        }
    ASSERT_GT(arrow.size(), 30u);
    double mx = 0, my = 0;
    for (auto const& p : arrow)
    {
        mx += p.first;
        my += p.second;
    }
    mx /= arrow.size();
    my /= arrow.size();
    double tx = 0, ty = 0, far = -1;
    for (auto const& p : arrow)
    {
        double const d = std::hypot(p.first - mx, p.second - my);
        if (d > far)
        {
            far = d;
            tx = p.first - mx;
            ty = p.second - my;
        }
    }
    double const turn = std::acos(std::clamp(
        (tx * ahead[0] + ty * ahead[1]) / (std::hypot(tx, ty) * std::hypot(ahead[0], ahead[1])),
        -1.0, 1.0));
    EXPECT_LT(turn * 180.0 / Pi, 25.0)
        << "heading " << GetParam() << ": the tip points (" << tx << ", " << ty
        << ") on the map, the player runs (" << ahead[0] << ", " << ahead[1] << ")";
}

INSTANTIATE_TEST_SUITE_P(FourWaysAndBetween, MinimapArrow,
                         ::testing::Values(0.0, Pi / 2, Pi, 3 * Pi / 2, 0.7, 4.0));

} // namespace
