// One OpenAL source with its settings kept beside it.
//
// The sound manager makes, binds and deletes sources; the game reaches one
// through cSoundMgr::GetSoundSource and sets its state, looping and position.
// Binding sound data (UseSoundData) stops the source, queues the data's
// buffers and puts the source back into the state it had. Update keeps a
// streamed source fed: it refills each buffer OpenAL has finished and queues
// it again, and stops the source when the stream has ended.
//
// status() is OpenAL's own state in the whole-file form (a source that has
// played its buffer to the end reports STOPPED); in the streamed form it is
// the state last set, which Update sets to STOPPED at the end of a stream,
// and setLooping only keeps the flag for the refills.
//
// Failures are message texts (`char const*`). A source cannot be copied:
// copying throws "no copies", assigning "no assigns".
#pragma once

#include "sound/cListener.h"

namespace Sound
{

class cSoundData;

class cSoundSource
{
public:
    enum SOUNDSTATE
    {
        STOPPED = 0,
        PAUSED = 1,
        PLAYING = 2
    };

    cSoundSource();
    ~cSoundSource();
    cSoundSource(cSoundSource const&);
    cSoundSource& operator=(cSoundSource const&);

    // Binds `data`, or with null unbinds. The data is not owned.
    void UseSoundData(cSoundData* data);
    void Update();

    SOUNDSTATE status() const;
    // PLAYING starts OpenAL only when data is bound; the state is stored in
    // every case.
    void setStatus(SOUNDSTATE s);
    void setLocation(cSoundLocation const& location);
    void setVelocity(cSoundLocation const& velocity);
    // A negative gain is stored as 0; there is no upper bound.
    void setVolume(float volume);
    void setLooping(bool looping);
    void setPitch(float pitch);

    cSoundLocation const& location() const { return mLocation; }
    cSoundLocation const& velocity() const { return mVelocity; }
    float volume() const { return mVolume; }
    bool looping() const { return mLooping; }
    float pitch() const { return mPitch; }
    cSoundData* data() const { return mData; }
    unsigned int alSource() const { return mSource; }

private:
    cSoundLocation mLocation;
    cSoundLocation mVelocity;
    float mVolume;
    bool mLooping;
    float mPitch;
    SOUNDSTATE mStatus;
    unsigned int mSource;
    cSoundData* mData;
};

} // namespace Sound
