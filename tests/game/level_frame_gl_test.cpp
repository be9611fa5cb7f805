// The suburb as a match shows it, drawn for real and read back whole from
// several cameras: the sky, the ground, the houses and eight characters,
// without the HUD. Every pixel must be the one the pictures in
// fixtures/frames show; those were drawn by the renderer when it still
// painted the whole sky first, under everything, and every mesh in the
// order it was loaded. Culling and ordering the passes for less fill must
// change no pixel.
//
// PORCHLARK_WRITE_FRAMES=<folder> writes each frame there as <view>.ppm
// (top row first) instead of comparing it, to draw the pictures again.
#include "support/GlWindowTest.h"
#include "support/IdlePlayer.h"
#include "support/PictureDifference.h"

#include "game/BasicPlayer.h"
#include "game/Hotspot.h"
#include "game/Level.h"
#include "graphics/GraphicObject.h"
#include "graphics/Image.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

using idle_player::IdlePlayer;
using vec3 = math::vector<double, 3>;

char const* const Characters[4] = {"tomboy", "greaser", "cowboy", "schoolgirl"};

struct View
{
    char const* name;
    vec3 eye;
    vec3 center;
};

class LevelFrameGL : public GlWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        m_graphics->UseTextureCompression(false);
        Platform::SetFixedTicks(1000);
        cTimer::DestroyTimer();
        cTimer::GetTimer();
        ASSERT_TRUE(level.LoadSceneFile("resources/levels/suburbs/suburbs.scn"));
        Render::WorldObject* const world = level.m_WorldObject;
        ASSERT_NE(nullptr, world);
        // The world as the game places it for a match.
        world->m_SkyBoxScale = vec3(100, 100, 100);
        world->m_SkyBoxOffset = vec3(0, -5.0, 0);
        world->m_Rotation[0] = -90.0;
        world->SetupSkyBox(6, 3.0, true);
        world->SetScale(vec3(0.0254, 0.0254, 0.0254));
        for (int id = 0; id < 8; ++id)
        {
            auto player = std::make_unique<IdlePlayer>();
            int const c = id % 4;
            std::string const base =
                std::string("resources/characters/") + Characters[c] + "/" + Characters[c];
            std::ifstream in(base + "_lod.animesh");
            int const mesh = m_graphics->LoadAnimMesh(in);
            int const texture =
                m_graphics->LoadTexture(base + "_texture1.png", false, false, false, false);
            player->mModel = m_graphics->CreateAnimMeshObject(mesh, texture);
            player->mModel->SetScale(vec3(0.0254, 0.0254, 0.0254));
            player->mModel->m_Rotation[0] = -90.0;
            player->InitalizeCharacter(static_cast<CharacterTypes>(c));
            player->m_Circle.center = level.StartLocation(static_cast<std::size_t>(id));
            double const x = player->m_Circle.center[0];
            double const y = player->m_Circle.center[1];
            player->mCamera.center = vec3(x, 0.0, y);
            player->mCamera.eye = vec3(x, 0.0, y - GameCamera::FollowDistance);
            player->mCamera.up = vec3(0.0, 1.0, 0.0);
            player->mCamera.ComputeNewVectors();
            player->ResetPlayer();
            // One step forward, turning, so that each stands where a
            // running start puts it.
            player->mControls[BasicPlayer::MoveForward] = 1.0f;
            player->mControls[id < 4 ? BasicPlayer::TurnLeft : BasicPlayer::TurnRight] = 0.3f;
            player->MessControls();
            player->HandlePlayerActions();
            player->UpdatePosition(level.CalcHeight(player->m_Circle.center));
            players.push_back(std::move(player));
        }
        Platform::SetFixedTicks(1400);
        m_graphics->UpdateAllAnimation(static_cast<int>(cTimer::GetTimer()->GetTime()));
    }
    void TearDown() override
    {
        for (auto& player : players)
            player->FreeNameLabel();
        players.clear();
        level.FreeScene();
        Hotspot::UnloadTexture();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
        GlWindowTest::TearDown();
    }

    // The frame from the view, RGBA with the bottom row first.
    std::vector<unsigned char> Draw(View const& view)
    {
        Render::camera camera;
        camera.eye = view.eye;
        camera.center = view.center;
        camera.up = vec3(0.0, 1.0, 0.0);
        m_graphics->SetCamera(camera);
        // The animation culls against the frustum of the frame before.
        m_graphics->RenderScene();
        m_graphics->UpdateAllAnimation(static_cast<int>(cTimer::GetTimer()->GetTime()));
        m_graphics->RenderScene();
        std::vector<unsigned char> pixels(800 * 600 * 4);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    Level level;
    std::vector<std::unique_ptr<IdlePlayer>> players;
};

void WritePicture(std::string const& path, std::vector<unsigned char> const& pixels)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n800 600\n255\n";
    for (int y = 599; y >= 0; --y)
        for (int x = 0; x < 800; ++x)
            out.write(reinterpret_cast<char const*>(&pixels[(y * 800 + x) * 4]), 3);
}

// The picture as RGBA, bottom row first; empty when it cannot be read.
std::vector<unsigned char> ReadPicture(std::string const& path)
{
    std::vector<unsigned char> pixels;
    std::unique_ptr<Render::Texture::Image> image;
    try
    {
        image.reset(Render::Texture::Image::LoadTheImage(path));
    }
    catch (Render::Texture::Image::ImageLoadException const&)
    {
        return pixels;
    }
    if (!image || image->m_Width != 800 || image->m_Height != 600 || image->GetBpp() < 24)
        return pixels;
    int const step = image->GetBpp() / 8;
    pixels.resize(800 * 600 * 4);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            unsigned char const* from = image->m_Data + ((599 - y) * 800 + x) * step;
            unsigned char* to = &pixels[(y * 800 + x) * 4];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    return pixels;
}

TEST_F(LevelFrameGL, EveryPixelOfTheSuburbIsTheOneItWasBeforeTheFillWasCut)
{
    vec3 const start(level.StartLocation(0)[0], 0.0, level.StartLocation(0)[1]);
    View const views[] = {
        // Behind and above the first player, as the follow camera sees it.
        {"follow", start + vec3(-3.0, 3.0, -3.0), start + vec3(0.0, 1.0, 0.0)},
        // Low over the ground towards the horizon: much sky, far houses.
        {"horizon", start + vec3(0.0, 1.2, -6.0), start + vec3(0.0, 1.5, 10.0)},
        // High over the middle of the suburb, looking down across it.
        {"above", vec3(0.0, 40.0, -40.0), vec3(0.0, 0.0, 0.0)},
    };
    char const* const save = std::getenv("PORCHLARK_WRITE_FRAMES");
    for (View const& view : views)
    {
        SCOPED_TRACE(view.name);
        std::vector<unsigned char> const frame = Draw(view);
        if (save)
        {
            WritePicture(std::string(save) + "/" + view.name + ".ppm", frame);
            continue;
        }
        std::vector<unsigned char> const want =
            ReadPicture(std::string("tests/game/fixtures/frames/") + view.name + ".png");
        ASSERT_EQ(frame.size(), want.size()) << "no picture of the view to compare with";
        picture_difference::PictureDifference const d =
            picture_difference::ComparePictures(frame, want);
        EXPECT_EQ(0, d.differing) << "largest difference " << d.largest;
    }
}

} // namespace
