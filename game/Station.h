// Station: the in-world marker of an item station (colours 1 to 6), a
// trick-or-treat door (colour 8), the drop box (colour 0) or a planted
// whoopie-cushion trap (shown in a random item colour).
//
// A station is a footprint (ObjectBase), a floor spot and a floating arrow
// made of two upright sprites of "resources/hotspots/arrow.png" crossed at
// right angles. It holds no rules: the game object creates, places,
// recolours and deletes stations. Grey and pink are sprite tints only;
// SetColor(m_Color) undoes either.
//
// The arrow texture is shared by all stations, loaded by the first one made
// and released by UnloadTexture at clean-up, after every station is gone.
// Main thread only.
#pragma once

#include "game/model/GameListElement.h"
#include "game/Hotspot.h"
#include "game/ObjectBase.h"
#include "platform/Vector.h"

class Station : public ObjectBase
{
public:
    // Black, with spot and arrows at the origin. Throws what the renderer
    // throws (SetUpFailure, or BadResourceID for a picture that could not be
    // loaded); no station is made then.
    Station();
    // Footprint, colour, base height and the spot's tint are copied; the
    // door facing and trap owner are not. The copy's markers stand at the
    // origin until SetHeightPosition.
    Station(Station const& other);
    ~Station() override;
    Station& operator=(Station const&) = delete;

    // A colour outside 0..8 is ignored and nothing changes.
    void SetColor(ItemColor colour);
    void ConvertToGrayScale();
    void ConvertToPink();
    // Whether the first arrow's red, green and blue are exactly equal.
    bool IsGrayScale() const;
    // The spot keeps its own visibility.
    void SetArrowVisable(bool visible);
    // Spot at (cx, base + spotOffset, cy), arrows 3 higher plus arrowOffset.
    void SetHeightPosition(double spotOffset, double arrowOffset);

    static void UnloadTexture();

    // Doors: the two reals after the door's position in the scene file.
    math::vector<double, 2> m_DoorFacing;
    // The height the markers stand on.
    double m_BaseHeight;
    // Traps: the id of the player who planted it.
    int m_WhoopieOwner;
    ItemColor m_Color;
    Hotspot m_Hotspot;

    static int ArrowTexture;

private:
    void CreateArrow();
    void SetArrowColor(float const* rgb);

    Render::Texture::SpriteObject* m_Arrow;
    Render::Texture::SpriteObject* m_CrossArrow;
};
