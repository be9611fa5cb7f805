/*
 * Draws each spot through one renderer sprite and writes every change of colour, size, place or
 * visibility straight into it. Both constructors make the sprite before they tint it, since the
 * tinting code uses the pointer unchecked. The first spot also loads the texture, and its id in
 * SpotTexture serves the later ones.
 */
#include "game/Hotspot.h"

#include "game/SharedTexture.h"
#include "graphics/Graphics.h"
#include "graphics/scene/Sprite.h"

float const ItemColorValues[9][3] = {
    {0.0f, 0.0f, 0.0f},  // black
    {1.0f, 0.0f, 0.0f},  // red
    {0.0f, 1.0f, 0.0f},  // green
    {1.0f, 1.0f, 0.0f},  // yellow
    {0.7f, 0.07f, 0.9f}, // purple
    {0.0f, 0.0f, 1.0f},  // blue
    {1.0f, 0.5f, 0.0f},  // orange
    {1.0f, 0.8f, 0.0f},  // yellow-orange
    {1.0f, 1.0f, 1.0f},  // white
};

float const PinkColorValues[3] = {1.0f, 0.25f, 0.96f};

int Hotspot::SpotTexture = Render::Graphics::NullResourceID;

bool IsTableColor(int colour)
{
    return colour >= 0 && colour <= 8;
}

namespace
{
void SetSpriteColor(Render::Texture::SpriteObject* sprite, float const* rgb)
{
    for (int i = 0; i < 3; ++i)
        sprite->m_Color[i] = rgb[i];
}
} // namespace

Hotspot::Hotspot() : m_Color(Black), m_Sprite(nullptr)
{
    CreateHotSpot();
    SetColor(Black);
}

// Copies the tint from the other sprite instead of calling SetColor, so a copy of a grey spot is
// grey while m_Color still holds the normal colour to return to.
Hotspot::Hotspot(Hotspot const& other) : m_Color(other.m_Color), m_Sprite(nullptr)
{
    CreateHotSpot();
    SetSpriteColor(m_Sprite, other.m_Sprite->m_Color);
}

Hotspot::~Hotspot()
{
    // A renderer that went first took the sprite with it.
    if (Render::Graphics* const graphics = Render::GraphicsOrNull())
        graphics->DeleteObject(m_Sprite);
}

void Hotspot::CreateHotSpot()
{
    Render::Graphics* const graphics = Render::Graphics::Instance();
    // The null id means not loaded yet, so the picture is loaded once and not for each spot.
    if (SpotTexture == Render::Graphics::NullResourceID)
        SpotTexture =
            graphics->LoadTexture("resources/hotspots/whitespot.png", false, true, false, true);
    m_Sprite = graphics->CreateSpriteObject(SpotTexture, false);
    m_Sprite->m_Blend = true;
    m_Sprite->m_UseColor = true;
    m_Sprite->m_Rotation[0] = 90.0;
}

void Hotspot::SetColor(ItemColor colour)
{
    if (!IsTableColor(colour))
        return;
    m_Color = colour;
    SetSpriteColor(m_Sprite, ItemColorValues[colour]);
}

// Weighs the current tint, so red (1, 0, 0) becomes 0.30 and orange (1, 0.5, 0) becomes 0.595. The
// weights add up to 1, so white stays white and a second call leaves grey practically unchanged.
void Hotspot::ConvertToGrayScale()
{
    float* const c = m_Sprite->m_Color;
    float const grey = static_cast<float>(0.30 * c[0] + 0.59 * c[1] + 0.11 * c[2]);
    c[0] = c[1] = c[2] = grey;
}

void Hotspot::ConvertToPink()
{
    SetSpriteColor(m_Sprite, PinkColorValues);
}

void Hotspot::SetSize(double size)
{
    m_Sprite->SetScale(math::vector<double, 3>(size, size, 1.0));
}

void Hotspot::SetPosition(math::vector<double, 3>& position)
{
    m_Sprite->m_Position = position;
}

void Hotspot::SetPosition(double x, double height, double y)
{
    m_Sprite->m_Position = math::vector<double, 3>(x, height, y);
}

void Hotspot::SetVisible(bool visible)
{
    m_Sprite->m_Visible = visible;
}

bool Hotspot::IsVisible() const
{
    return m_Sprite->m_Visible;
}

void Hotspot::UnloadTexture()
{
    markers::ReleaseSharedTexture(SpotTexture);
}
