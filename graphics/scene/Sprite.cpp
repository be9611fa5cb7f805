#include "graphics/scene/Sprite.h"

namespace Render
{
namespace Texture
{

const double SpriteObject::Screen_Size = 11.54;

SpriteObject::SpriteObject(int textureID, bool screen)
    : GraphicObject(textureID), m_Screen(screen), m_Blend(false), m_DrawMode(Quad_Draw),
      m_UseColor(false), m_Color{1.0f, 1.0f, 1.0f}
{
}

OpenGLSprite::OpenGLSprite(int textureID, bool screen) : SpriteObject(textureID, screen)
{
    m_TexCoords[Top_Left] = math::vector<double, 2>(0.0, 1.0);
    m_TexCoords[Bottom_Left] = math::vector<double, 2>(0.0, 0.0);
    m_TexCoords[Bottom_Right] = math::vector<double, 2>(1.0, 0.0);
    m_TexCoords[Top_Right] = math::vector<double, 2>(1.0, 1.0);
    m_Scale = math::vector<double, 3>(1.0, 1.0, 1.0);
}

void OpenGLSprite::SetScale(math::vector<double, 3> const& scale)
{
    m_Scale = scale;
}

void OpenGLSprite::SetScreenPosition(double x, double y)
{
    // 5.77 is half the overlay's height: the square spans +-scale around its
    // position, so this puts its top-left corner at (x, y).
    m_Position[0] = m_Scale[0] - 5.77 + x;
    m_Position[1] = 5.77 - m_Scale[1] - y;
}

} // namespace Texture
} // namespace Render
