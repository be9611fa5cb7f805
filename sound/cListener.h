// The listener of the OpenAL context, and the sound layer's two vector types.
//
// cListener keeps where the player hears from, which way they face, how fast
// they move and the overall gain, each beside OpenAL's copy: every setter
// stores its value and passes the stored value on. The game sets position and
// orientation from its camera every frame and the gain from the profile's
// volume; effects read location() to sound at the listener. The listener is
// one object, created by the first GetListener and reset to its defaults
// (forward (0, 0, -1), up (0, 1, 0), gain 1, at rest at the origin) each time
// it is created again after DeleteListener. It needs the context that the
// sound manager made current to reach OpenAL; without one its values are
// still stored.
#pragma once

namespace Sound
{

struct cSoundLocation
{
    cSoundLocation() : x(0), y(0), z(0) {}
    cSoundLocation(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    float x, y, z;
};

// Forward then up, the order in which OpenAL takes a listener orientation.
struct cSoundOrientation
{
    cSoundOrientation() {}
    cSoundOrientation(cSoundLocation const& at_, cSoundLocation const& up_) : at(at_), up(up_) {}
    cSoundLocation at;
    cSoundLocation up;
};

class cListener
{
public:
    static cListener& GetListener();
    static cListener* GetListenerPtr();
    // Leaves OpenAL's listener values as they are.
    static void DeleteListener();

    cSoundLocation const& location() const { return mLocation; }
    cSoundOrientation const& orientation() const { return mOrientation; }
    cSoundLocation const& velocity() const { return mVelocity; }
    float globalVolume() const { return mGlobalVolume; }

    void setLocation(cSoundLocation const& location);
    void setOrientation(cSoundOrientation const& orientation);
    void setVelocity(cSoundLocation const& velocity);
    // A negative gain is stored as 0; there is no upper bound.
    void setGlobalVolume(float volume);

private:
    cListener();
    cListener(cListener const&);
    cListener& operator=(cListener const&);

    cSoundLocation mLocation;
    cSoundOrientation mOrientation;
    cSoundLocation mVelocity;
    float mGlobalVolume;

    static cListener* mSingleton;
};

} // namespace Sound
