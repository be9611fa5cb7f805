// Sprites: textured squares in the 3D world or in the screen overlay.
//
// A sprite spans +-m_Scale around m_Position and shows its texture
// (m_ResourceID) through the four corner coordinates. Overlay sprites are
// placed by their top-left corner with SetScreenPosition, in overlay units:
// the overlay is Screen_Size units high and, for the game's windows, as many
// wide, origin at its centre; a higher z is drawn later, over the others.
// The renderer makes sprites with CreateSpriteObject and owns them. The
// classes hold data only: the renderer's DrawSprite draws them.
//
// OpenGLSprite keeps its name, which the renderers, the GUI and the game
// know it by, though the class calls no OpenGL.
#pragma once

#include "graphics/GraphicObject.h"

namespace Render
{
namespace Texture
{

class SpriteObject : public GraphicObject
{
public:
    // Corner indices into m_TexCoords, and the single-triangle draw modes.
    static constexpr int Top_Left = 0;
    static constexpr int Bottom_Left = 1;
    static constexpr int Bottom_Right = 2;
    static constexpr int Top_Right = 3;
    static constexpr int Quad_Draw = -1;
    static const double Screen_Size;

    SpriteObject(int textureID, bool screen);

    void SetScale(math::vector<double, 3> const& scale) override = 0;
    // x to the right and y downwards from the overlay's top-left corner.
    virtual void SetScreenPosition(double x, double y) = 0;

    math::vector<double, 2> m_TexCoords[4];
    bool m_Screen;
    bool m_Blend;
    // Quad_Draw, or a corner: one triangle starting at that corner.
    int m_DrawMode;
    bool m_UseColor;
    float m_Color[3];
};

class OpenGLSprite : public SpriteObject
{
public:
    // Shows the whole texture upright at scale 1.
    OpenGLSprite(int textureID, bool screen);

    void SetScale(math::vector<double, 3> const& scale) override;
    void SetScreenPosition(double x, double y) override;
};

} // namespace Texture
} // namespace Render
