/*
 * Creates the two arrow sprites of a station and passes tints and positions on to them and to the
 * floor spot. Both constructors run CreateArrow before any tinting, because SetArrowColor writes
 * through the two sprite pointers. The sprites hold the tint now shown while m_Color holds the
 * colour to return to, so a grey or pink station still knows its own colour.
 */
#include "game/Station.h"

#include "game/SharedTexture.h"
#include "graphics/Graphics.h"
#include "graphics/scene/Sprite.h"

int Station::ArrowTexture = Render::Graphics::NullResourceID;

namespace
{
// The arrows float this far above the base height.
double const ArrowHeight = 3.0;
} // namespace

Station::Station()
    : m_DoorFacing(0.0, 0.0), m_BaseHeight(0.0), m_WhoopieOwner(0), m_Color(Black),
      m_Arrow(nullptr), m_CrossArrow(nullptr)
{
    CreateArrow();
    SetColor(Black);
}

Station::Station(Station const& other)
    : ObjectBase(other), m_DoorFacing(0.0, 0.0), m_BaseHeight(other.m_BaseHeight),
      m_WhoopieOwner(0), m_Color(other.m_Color), m_Hotspot(other.m_Hotspot), m_Arrow(nullptr),
      m_CrossArrow(nullptr)
{
    CreateArrow();
    // The arrows start in the plain colour of m_Color, even if the other station's arrows were
    // grey or pink at the time.
    SetArrowColor(ItemColorValues[m_Color]);
}

Station::~Station()
{
    // A renderer that went first took the arrows with it.
    if (Render::Graphics* const graphics = Render::GraphicsOrNull())
    {
        graphics->DeleteObject(m_Arrow);
        graphics->DeleteObject(m_CrossArrow);
    }
}

void Station::CreateArrow()
{
    Render::Graphics* const graphics = Render::Graphics::Instance();
    // ReleaseSharedTexture puts the id back to NullResourceID, so a station made after a clean-up
    // loads the picture afresh.
    if (ArrowTexture == Render::Graphics::NullResourceID)
        ArrowTexture =
            graphics->LoadTexture("resources/hotspots/arrow.png", false, true, false, true);
    math::vector<double, 3> const one(1.0, 1.0, 1.0);
    m_Arrow = graphics->CreateSpriteObject(ArrowTexture, false);
    m_Arrow->m_Blend = true;
    m_Arrow->m_UseColor = true;
    m_Arrow->SetScale(one);
    m_CrossArrow = graphics->CreateSpriteObject(ArrowTexture, false);
    m_CrossArrow->m_Blend = true;
    m_CrossArrow->m_UseColor = true;
    m_CrossArrow->m_Rotation[1] = 90.0;
    m_CrossArrow->SetScale(one);
}

void Station::SetArrowColor(float const* rgb)
{
    for (int i = 0; i < 3; ++i)
    {
        m_Arrow->m_Color[i] = rgb[i];
        m_CrossArrow->m_Color[i] = rgb[i];
    }
}

void Station::SetColor(ItemColor colour)
{
    // Checked before anything is written, since the colour indexes ItemColorValues below.
    if (!IsTableColor(colour))
        return;
    m_Color = colour;
    m_Hotspot.SetColor(colour);
    SetArrowColor(ItemColorValues[colour]);
}

void Station::ConvertToGrayScale()
{
    m_Hotspot.ConvertToGrayScale();
    float const* const c = m_Arrow->m_Color;
    // The weights add up to 1: an arrow of (1.0, 0.5, 0.0) becomes 0.30 + 0.295 = 0.595 in all
    // three parts.
    float const grey = static_cast<float>(0.30 * c[0] + 0.59 * c[1] + 0.11 * c[2]);
    float const rgb[3] = {grey, grey, grey};
    SetArrowColor(rgb);
}

void Station::ConvertToPink()
{
    m_Hotspot.ConvertToPink();
    SetArrowColor(PinkColorValues);
}

bool Station::IsGrayScale() const
{
    float const* const c = m_Arrow->m_Color;
    // Exact comparison works because ConvertToGrayScale stores one and the same float in all three
    // parts.
    return c[0] == c[1] && c[1] == c[2];
}

void Station::SetArrowVisable(bool visible)
{
    m_Arrow->m_Visible = visible;
    m_CrossArrow->m_Visible = visible;
}

void Station::SetHeightPosition(double spotOffset, double arrowOffset)
{
    double const x = m_Circle.center[0];
    double const y = m_Circle.center[1];
    // The footprint's second coordinate goes to the third axis, as the second axis is height.
    // Heights are worked out from m_BaseHeight each time, so offsets of repeated calls do not add
    // up.
    m_Hotspot.SetPosition(x, m_BaseHeight + spotOffset, y);
    math::vector<double, 3> const arrow(x, m_BaseHeight + ArrowHeight + arrowOffset, y);
    m_Arrow->m_Position = arrow;
    m_CrossArrow->m_Position = arrow;
}

void Station::UnloadTexture()
{
    markers::ReleaseSharedTexture(ArrowTexture);
}
