/*
 * Checks that the listener's own values and OpenAL's listener state agree when it is new, after a
 * volume change and after it is deleted and made again. WithSoundMgr gives each test the current
 * context that the OpenAL queries need and removes the sound singletons afterwards. A new and a
 * remade listener are held to the same defaults by ExpectOpenALDefaults.
 */
#include "SoundTestSupport.h"

#include <AL/al.h>

using namespace SoundTest;
using Sound::cListener;
using Sound::cSoundLocation;
using Sound::cSoundOrientation;

namespace
{

class Listener : public WithSoundMgr
{
};

void ExpectOpenALDefaults()
{
    ALfloat o[6] = {};
    alGetListenerfv(AL_ORIENTATION, o);
    ALfloat const expected[6] = {0, 0, -1, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], o[i]) << i;
    // Starts at 9 so that a query that writes nothing fails the check.
    ALfloat p[3] = {9, 9, 9};
    alGetListenerfv(AL_POSITION, p);
    EXPECT_EQ(0.0f, p[0] + p[1] + p[2]);
    ALfloat gain = 0;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(1.0f, gain);
}

TEST_F(Listener, ANewListenerFacesDownTheZAxisAtFullGain)
{
    cListener& l = mgr().listener();
    EXPECT_EQ(&l, mgr().listenerPtr());
    EXPECT_EQ(-1.0f, l.orientation().at.z);
    EXPECT_EQ(0.0f, l.orientation().at.x + l.orientation().at.y);
    EXPECT_EQ(1.0f, l.orientation().up.y);
    EXPECT_EQ(0.0f, l.orientation().up.x + l.orientation().up.z);
    EXPECT_EQ(0.0f, l.location().x + l.location().y + l.location().z);
    EXPECT_EQ(0.0f, l.velocity().x + l.velocity().y + l.velocity().z);
    EXPECT_FLOAT_EQ(1.0f, l.globalVolume());
    ExpectOpenALDefaults();
}

TEST_F(Listener, ANegativeGlobalVolumeBecomesZero)
{
    // Only the negative value is changed; 2.5 is kept although it lies above full gain.
    struct
    {
        float set, kept;
    } const cases[] = {{-1.0f, 0.0f}, {2.5f, 2.5f}, {0.4f, 0.4f}};
    for (auto const& c : cases)
    {
        cListener::GetListener().setGlobalVolume(c.set);
        EXPECT_FLOAT_EQ(c.kept, cListener::GetListener().globalVolume());
        ALfloat gain = -1;
        alGetListenerf(AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(c.kept, gain);
    }
}

TEST_F(Listener, ARemadeListenerResetsOpenALToTheDefaults)
{
    cListener& l = cListener::GetListener();
    l.setLocation(cSoundLocation(4, 5, 6));
    l.setOrientation(cSoundOrientation(cSoundLocation(1, 0, 0), cSoundLocation(0, 0, 1)));
    l.setGlobalVolume(0.25f);
    ALfloat p[3] = {};
    alGetListenerfv(AL_POSITION, p);
    EXPECT_EQ(5.0f, p[1]);
    cListener::DeleteListener();
    // Deleting twice must do no harm. OpenAL keeps y at 5 until GetListener makes a new listener,
    // which resets it.
    cListener::DeleteListener();
    alGetListenerfv(AL_POSITION, p);
    EXPECT_EQ(5.0f, p[1]);
    EXPECT_EQ(0.0f, cListener::GetListener().location().y);
    ExpectOpenALDefaults();
}

} // namespace
