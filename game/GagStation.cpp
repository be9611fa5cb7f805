/*
 * Shows a gag pick-up as a flat sprite with a particle burst of its own. Both constructors end in
 * CreateGagStation, which checks the gag, loads the shared pictures if need be and makes the two
 * render objects, so the setters and StationUsed can use them without a null test. The picture ids
 * are static and common to all stations, while each station owns its sprite and burst and deletes
 * them in its destructor.
 */
#include "game/GagStation.h"

#include "game/SharedTexture.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "graphics/scene/Sprite.h"

namespace
{
// The braces alone would leave each id at 0, so the loop puts in the id that stands for no
// texture.
constexpr std::array<int, GagCount> NoTextures()
{
    std::array<int, GagCount> ids{};
    for (int& id : ids)
        id = Render::Graphics::NullResourceID;
    return ids;
}
} // namespace

std::array<int, GagCount> GagStation::GagTextures = NoTextures();
bool GagStation::ms_TexturesInitalized = false;

namespace
{
int const BurstParticles = 2000;
} // namespace

GagStation::GagStation(Gag gag) : m_BaseHeight(0.0), m_Gag(gag), m_Sprite(nullptr), m_Burst(nullptr)
{
    CreateGagStation();
}

// The copy gets a sprite and a burst of its own. Sharing the pointers would make both destructors
// delete the same objects.
GagStation::GagStation(GagStation const& other)
    : ObjectBase(other), m_BaseHeight(other.m_BaseHeight), m_Gag(other.m_Gag), m_Sprite(nullptr),
      m_Burst(nullptr)
{
    CreateGagStation();
}

GagStation::~GagStation()
{
    // A renderer that went first took the sprite and the burst with it.
    if (Render::Graphics* const graphics = Render::GraphicsOrNull())
    {
        graphics->DeleteObject(m_Sprite);
        graphics->DeleteObject(m_Burst);
    }
}

void GagStation::InitalizeTextures()
{
    if (ms_TexturesInitalized)
        return;
    Render::Graphics* const graphics = Render::Graphics::Instance();
    int loaded = 0;
    try
    {
        // The counter lives outside the try so the handler knows how many succeeded: if the
        // picture at index 2 throws, loaded is 2 and only 0 and 1 are released.
        for (; loaded < GagCount; ++loaded)
            GagTextures[loaded] = graphics->LoadTexture(GagCatalogue[loaded].stationPicture, false,
                                                        true, false, true);
    }
    catch (...)
    {
        // A failed attempt keeps nothing: the next one loads them all again.
        for (int i = 0; i < loaded; ++i)
            markers::ReleaseSharedTexture(GagTextures[i]);
        throw;
    }
    ms_TexturesInitalized = true;
}

void GagStation::CreateGagStation()
{
    // The gag indexes the picture table; anything else has no picture.
    int const gag = static_cast<int>(m_Gag);
    // Must come before the table lookup below, which has no range check.
    if (!IsGag(gag))
        throw Render::Graphics::BadResourceID();
    if (!ms_TexturesInitalized)
        InitalizeTextures();
    Render::Graphics* const graphics = Render::Graphics::Instance();
    int const texture = GagTextures[gag];
    m_Sprite = graphics->CreateSpriteObject(texture, false);
    m_Sprite->m_Blend = true;
    // Tips the upright picture over to lie flat.
    m_Sprite->m_Rotation[0] = -90.0;
    m_Burst = graphics->CreateParticleGenerator(texture, BurstParticles, false);
    m_Burst->m_Blend = true;
    m_Burst->m_Direction = math::vector<double, 3>(0.0, 4.0, 0.0);
}

void GagStation::SetHeightPosition(double offset)
{
    m_Sprite->m_Position =
        math::vector<double, 3>(m_Circle.center[0], m_BaseHeight + offset, m_Circle.center[1]);
}

void GagStation::SetStationSize(double size)
{
    m_Circle.radius = size;
    m_Sprite->SetScale(math::vector<double, 3>(size, size, 1.0));
}

void GagStation::SetOrientation(double value)
{
    // Once the picture is laid down, its own z axis points along the vertical, so this turns it on
    // the spot: 0.5 gives 90 degrees.
    m_Sprite->m_Rotation[2] = value * 180.0;
}

void GagStation::StationUsed()
{
    // The burst does not follow SetHeightPosition, so it is moved to the picture just before it
    // fires.
    m_Burst->m_Position = m_Sprite->m_Position;
    m_Burst->CreateExplosion(800, 500, 0.2, false, 0, 0);
}

void GagStation::UnloadTextures()
{
    if (!ms_TexturesInitalized)
        return;
    for (int& texture : GagTextures)
        markers::ReleaseSharedTexture(texture);
    // With the flag cleared, the next station made loads the whole set again.
    ms_TexturesInitalized = false;
}
