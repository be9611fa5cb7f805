// GagStation: the place where a player picks up a gag, shown as the gag's
// picture lying flat above the ground, bobbing and swinging round, with a
// burst of particles of the same picture when the gag is taken.
//
// The gag pictures (GagCatalogue.h) are shared by every gag station: loaded together by
// the first one made (or by InitalizeTextures) and released by
// UnloadTextures at clean-up, after every gag station is gone. Main thread
// only.
#pragma once

#include "game/model/Item.h"
#include "game/ObjectBase.h"

#include <array>

namespace Render
{
class ParticleGenerator;
namespace Texture
{
class SpriteObject;
}
} // namespace Render

class GagStation : public ObjectBase
{
public:
    // The gag must be 0 to 4: any other value throws
    // Render::Graphics::BadResourceID, as a missing picture does, and no
    // station is made. The renderer's SetUpFailure and BadResourceID pass
    // through as well.
    explicit GagStation(Gag gag);
    // Footprint, base height and gag; a picture and generator of its own at
    // the origin, size 1.
    GagStation(GagStation const& other);
    ~GagStation() override;
    GagStation& operator=(GagStation const&) = delete;

    // Picture at (cx, base + offset, cy); the burst stays where it is.
    void SetHeightPosition(double offset);
    // Pick-up radius and picture scale (size, size, 1).
    void SetStationSize(double size);
    // Turns the laid-down picture about the vertical: value * 180 degrees.
    void SetOrientation(double value);
    // One burst of 500 particles from where the picture is now.
    void StationUsed();

    static void InitalizeTextures();
    static void UnloadTextures();

    double m_BaseHeight;
    Gag m_Gag;

    // Texture ids by gag, valid while ms_TexturesInitalized is set.
    static std::array<int, GagCount> GagTextures;
    static bool ms_TexturesInitalized;

private:
    void CreateGagStation();

    Render::Texture::SpriteObject* m_Sprite;
    Render::ParticleGenerator* m_Burst;
};
