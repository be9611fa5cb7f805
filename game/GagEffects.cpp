/*
 * Turns gag hits into particle bursts and sprays. Initialize loads one picture per gag and then
 * makes a generator for each, both stored under the gag's number. An effect method finds the
 * players concerned, writes position and direction, and sometimes acceleration, into its gag's
 * generator and fires it. The generators are reused, so what an effect writes stays there until it
 * is written again. Shutdown gives everything back and is also run by the destructor; mInitialized
 * makes repeated calls of either harmless.
 */
#include "game/GagEffects.h"

#include "game/BasicPlayer.h"
#include "game/PlayerRandom.h"
#include "game/Station.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"

#include <cmath>

namespace
{

typedef math::vector<double, 3> vec3;

// The height of the player's model, or the ground's 0 without a model.
double ModelHeight(BasicPlayer const& player)
{
    return player.mModel ? player.mModel->m_Position[1] : 0.0;
}

double RandomAngle()
{
    return (PlayerRandom::Next() % 6283) / 100.0;
}

} // namespace

GagEffects::GagEffects() : mInitialized(false)
{
    for (int i = 0; i < GagCount; ++i)
    {
        mTextures[i] = Render::Graphics::NullResourceID;
        mGenerators[i] = nullptr;
    }
}

GagEffects::~GagEffects()
{
    Shutdown();
}

void GagEffects::Initialize()
{
    if (mInitialized)
        return;
    Render::Graphics* const graphics = Render::Graphics::Instance();
    // The pictures are all loaded before the first generator is made, so a picture that fails to
    // load leaves no generator behind.
    for (int i = 0; i < GagCount; ++i)
        mTextures[i] =
            graphics->LoadTexture(GagCatalogue[i].particlePicture, false, true, false, true);
    for (int i = 0; i < GagCount; ++i)
    {
        mGenerators[i] = graphics->CreateParticleGenerator(mTextures[i], 5000, false);
        mGenerators[i]->m_Blend = true;
    }
    // Set last, so an exception on the way leaves the effects switched off.
    mInitialized = true;
}

void GagEffects::Shutdown()
{
    if (!mInitialized)
        return;
    // Without a renderer there is nothing to free: it took its generators
    // and textures with it.
    if (Render::Graphics* const graphics = Render::GraphicsOrNull())
    {
        for (int i = 0; i < GagCount; ++i)
        {
            graphics->DeleteObject(mGenerators[i]);
            // The image is reached through the texture id, so it has to be fetched before the
            // texture is unloaded and deleted after it.
            Render::Texture::Image* const image = graphics->GetImageFromTexture(mTextures[i]);
            graphics->UnloadResource(mTextures[i]);
            graphics->DeleteImage(image);
            mGenerators[i] = nullptr;
            mTextures[i] = Render::Graphics::NullResourceID;
        }
    }
    // Needed for the case without a renderer, where the loop above did not run and the stored
    // pointers would be left dangling.
    for (int i = 0; i < GagCount; ++i)
    {
        mGenerators[i] = nullptr;
        mTextures[i] = Render::Graphics::NullResourceID;
    }
    mInitialized = false;
}

std::vector<BasicPlayer*> GagEffects::PlayersHit(std::map<int, BasicPlayer*> const& players,
                                                 std::vector<char> const& hit)
{
    std::vector<BasicPlayer*> found;
    for (char const id : hit)
    {
        // Plain char may be unsigned, so the cast makes the byte 0xFF the id -1 on each platform.
        auto const it = players.find(static_cast<signed char>(id));
        // An id without a player, or with a null one, is skipped. An id listed twice gives the
        // player twice, and so two effects.
        if (it != players.end() && it->second)
            found.push_back(it->second);
    }
    return found;
}

void GagEffects::WhipperSnappersEffect(std::map<int, BasicPlayer*> const& players,
                                       std::vector<char>& hit)
{
    if (!mInitialized || players.empty() || hit.empty())
        return;
    Render::ParticleGenerator* const generator = mGenerators[WhipperSnapper];
    generator->m_Direction = vec3(0.0, 0.0, 0.0);
    for (BasicPlayer* player : PlayersHit(players, hit))
    {
        generator->m_Position[1] = ModelHeight(*player);
        // Each player hit gets five bursts, each with its own place, speed, delay and lifetime.
        for (int burst = 0; burst < 5; ++burst)
        {
            double const r = player->m_Circle.radius;
            double const a = RandomAngle();
            double const b = RandomAngle();
            generator->m_Position[0] = player->m_Circle.center[0] + r * std::cos(a);
            // The circle lies in the ground plane: its second coordinate is the world's z, while
            // index 1 of a position is the height.
            generator->m_Position[2] = player->m_Circle.center[1] + r * std::sin(b);
            // Next() % 500 gives 0 to 499, so this lies between 0.3 and 0.799.
            generator->m_Direction[0] = (PlayerRandom::Next() % 500) / 1000.0 + 0.3;
            // About half the bursts start without delay; the others wait 200 to 299.
            int delay = 0;
            if (PlayerRandom::Next() % 2 == 0)
                delay = PlayerRandom::Next() % 100 + 200;
            // From 500 to 699.
            int const lifetime = PlayerRandom::Next() % 200 + 500;
            generator->CreateExplosion(lifetime, 150, 0.03, false, delay, delay);
        }
    }
}

void GagEffects::CreamPieEffect(std::map<int, BasicPlayer*> const& players, std::vector<char>& hit)
{
    if (!mInitialized || players.empty() || hit.empty())
        return;
    Render::ParticleGenerator* const generator = mGenerators[CreamPie];
    generator->m_Direction = vec3(0.75, 0.0, 0.0);
    for (BasicPlayer* player : PlayersHit(players, hit))
    {
        // The burst starts 1.2 above the model's height, or 1.2 above 0 for a player without a
        // model.
        generator->m_Position = vec3(player->m_Circle.center[0], ModelHeight(*player) + 1.2,
                                     player->m_Circle.center[1]);
        generator->CreateExplosion(1000, 750, 0.06, false, 200, 100);
    }
}

void GagEffects::BagOCoalEffect(std::map<int, BasicPlayer*> const& players, std::vector<char>& hit)
{
    if (!mInitialized || players.empty() || hit.empty())
        return;
    Render::ParticleGenerator* const generator = mGenerators[BagOCoal];
    generator->m_Direction = vec3(1.2, 0.0, 0.0);
    generator->m_Acceleration = vec3(0.0, -1.0, 0.0);
    for (BasicPlayer* player : PlayersHit(players, hit))
    {
        generator->m_Position = vec3(player->m_Circle.center[0], ModelHeight(*player) + 1.2,
                                     player->m_Circle.center[1]);
        generator->CreateExplosion(2000, 500, 0.05, true, 200, 200);
    }
}

void GagEffects::SnakeCanEffect(std::map<int, BasicPlayer*> const& players, int thrower,
                                std::vector<char>& hit)
{
    if (!mInitialized || players.empty() || hit.empty())
        return;
    // The spray needs both ends, so nothing is fired when the thrower or the first player hit
    // cannot be found.
    auto const from = players.find(thrower);
    if (from == players.end() || !from->second)
        return;
    Render::ParticleGenerator* const generator = mGenerators[SnakeCan];
    generator->m_Direction = vec3(0.0, 4.5, 0.0);
    generator->m_Acceleration = vec3(0.0, -2.2, 0.0);
    auto const to = players.find(static_cast<signed char>(hit.front()));
    if (to == players.end() || !to->second)
        return;
    BasicPlayer const& a = *from->second;
    BasicPlayer const& b = *to->second;
    // Halfway between the two circles: from (2, 4) to (6, 4) it is (4, 4).
    math::vector<double, 2> const middle =
        a.m_Circle.center + (b.m_Circle.center - a.m_Circle.center) * 0.5;
    // The height follows the thrower alone, even if the victim stands higher or lower.
    generator->m_Position = vec3(middle[0], ModelHeight(a) + 0.8, middle[1]);
    generator->CreateSpray(2000, 500, 0, 1, 0.1, true, 250, 50);
}

void GagEffects::WhoopieCushionEffect(Station const* cushion)
{
    if (!mInitialized || !cushion)
        return;
    Render::ParticleGenerator* const generator = mGenerators[WhoopieCushion];
    // A station has its own base height, so no model is asked for here.
    generator->m_Position =
        vec3(cushion->m_Circle.center[0], cushion->m_BaseHeight, cushion->m_Circle.center[1]);
    generator->m_Direction = vec3(0.0, 5.0, 0.0);
    generator->CreateSpray(1500, 2000, 0, 1, 0.1, false, 1000, 50);
}
