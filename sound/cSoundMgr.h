// The sound manager: the one object through which the game reaches OpenAL
// for its music.
//
// It opens the default device, makes a context current and keeps two tables
// addressed by small int ids, one of sound data and one of sources. It owns
// everything in them; the game keeps ids only. Data ids and source ids are
// separate sequences from 0, and no id is handed out twice by one manager.
// Look-ups of unknown ids throw NO_SOUND_DATA or NO_SOUND_SOURCE; binding,
// unbinding and unloading ignore them. A failed LoadDataFromFile,
// PrepareDataFromFile or PrepareDataAheadFromFile writes one line to stderr
// and returns normally.
//
// GetSoundMgr creates the manager on first use. Without an audio device it
// throws NO_SOUND, keeping no manager, so every later call tries the device
// again; the first failure writes "cSoundMgr::cSoundMgr: Couldn't open
// default device", the later ones nothing until a device has been found
// (the sound libraries' own complaints are held back, sound/QuietDevice.h).
// Callers keep the game running silent by catching NO_SOUND around every
// use (SoundMgrOrNull of sound/SilentSound.h does that and limits the retries).
//
// The streamed form (PORCHLARK_STREAMED_SOUND) starts a thread that refills
// the streamed sources every 100 ms, from the end of construction until the
// destructor, which stops and waits for it before deleting anything. All
// operations hold the sound layer's lock (sound/SoundLock.h), so they may be
// called while the thread runs.
#pragma once

#include "sound/SoundErrors.h"
#include "sound/cListener.h"
#include "sound/cSoundData.h"
#include "sound/cSoundSource.h"

#include <AL/alc.h>

#include <atomic>
#include <list>
#include <memory>
#include <string>

namespace utility
{
namespace threading
{
class thread_base;
}
} // namespace utility

namespace Sound
{

class cSoundMgr
{
public:
    struct SoundDataEntry
    {
        int id;
        std::unique_ptr<cSoundData> data;
    };
    struct SoundSourceEntry
    {
        int id;
        std::unique_ptr<cSoundSource> source;
    };

    static cSoundMgr& GetSoundMgr();
    static cSoundMgr* GetSoundMgrPtr();
    static void DeleteSoundMgr();
    // The body of the streaming thread; returns 0 once asked to stop.
    static int SoundThread(void* manager);

    int AddSoundData();
    cSoundData* GetSoundData(int id);
    void LoadDataFromFile(std::string const& path, int dataId);
    // Decodes the file ahead into the data (cSoundData::Prepare), so that a
    // later LoadDataFromFile of it decodes nothing.
    void PrepareDataFromFile(std::string const& path, int dataId);
    // Starts decoding the file apart for the data (cSoundData::PrepareAhead),
    // so that its later PrepareDataFromFile only fills a buffer.
    void PrepareDataAheadFromFile(std::string const& path, int dataId);
    // cSoundData::PrepareDecoded of the data: at most one file decoded apart
    // handed to its buffer; true when one was.
    bool PrepareDecodedData(int dataId);
    void UnloadSoundData(int dataId);

    int AddSoundSource();
    cSoundSource* GetSoundSource(int id);
    void BindDataToSource(int dataId, int sourceId);
    void UnbindSource(int sourceId);
    void UnloadSoundSource(int sourceId);

    cListener& listener();
    cListener* listenerPtr();

    // Update of every source, in the order they were made.
    void UpdateSoundStreams();

    ~cSoundMgr();

private:
    cSoundMgr();
    cSoundMgr(cSoundMgr const&);
    cSoundMgr& operator=(cSoundMgr const&);

    void StartThread();
    void StopThread();

    ALCdevice* mDevice;
    ALCcontext* mContext;
    std::list<SoundDataEntry> mDataEntries;
    std::list<SoundSourceEntry> mSourceEntries;
    int mNextSourceId;
    int mNextDataId;
    std::unique_ptr<utility::threading::thread_base> mThread;
    std::atomic<bool> mStopThread;

    static cSoundMgr* mSingleton;
};

} // namespace Sound
