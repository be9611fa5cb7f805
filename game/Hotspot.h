// Hotspot: a flat, round, coloured spot lying on the ground, one under every
// station marker and one under every player (the reach of the player's gag).
//
// A spot is one world sprite of the white picture
// "resources/hotspots/whitespot.png", laid flat and tinted through the
// sprite's colour with an ItemColor, grey or pink. The tints never touch
// m_Color, so SetColor(m_Color) always brings the normal look back.
//
// All spots share one texture, loaded by the first spot made and released
// by UnloadTexture, which the game calls once at clean-up after every spot
// is gone: unloading the texture deletes the sprites still showing it.
// Main thread only.
#pragma once

#include "game/model/GameListElement.h"
#include "platform/Vector.h"

namespace Render
{
namespace Texture
{
class SpriteObject;
}
} // namespace Render

// R, G, B of the colours 0 to 8 (ItemColor 9, NoColor, has no entry).
extern float const ItemColorValues[9][3];
// The pink of a revealed trap.
extern float const PinkColorValues[3];

// True for the colours that have an entry in ItemColorValues. Colours can
// come from outside (events, host station updates), so every setter checks
// before indexing the table.
bool IsTableColor(int colour);

class Hotspot
{
public:
    // Black, at the origin, size 1, visible. Throws what the renderer throws:
    // SetUpFailure without a renderer, BadResourceID when the picture could
    // not be loaded.
    Hotspot();
    // A sprite of its own showing the source's current tint, at the origin,
    // size 1, visible.
    Hotspot(Hotspot const& other);
    ~Hotspot();
    // Two spots never share a sprite.
    Hotspot& operator=(Hotspot const&) = delete;

    // A colour outside 0..8 is ignored and nothing changes.
    void SetColor(ItemColor colour);
    void ConvertToGrayScale();
    void ConvertToPink();
    // Covers a square of side 2 * size around its position.
    void SetSize(double size);
    // (ground x, height, ground y).
    void SetPosition(math::vector<double, 3>& position);
    void SetPosition(double x, double height, double y);
    void SetVisible(bool visible);
    bool IsVisible() const;

    static void UnloadTexture();

    ItemColor m_Color;
    // Owned by the renderer; never null after construction.
    Render::Texture::SpriteObject* m_Sprite;

    static int SpotTexture;

private:
    void CreateHotSpot();
};
