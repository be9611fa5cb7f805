/*
 * Creates the one manager on demand, opens the device and context for it, and routes calls made by
 * id to the sound data and sources it owns. Construction goes device, context, thread; destruction
 * goes the other way, because the tables may be emptied only once the thread is gone. A call finds
 * its id in a list and leaves the work to the object found there. The streaming thread shares the
 * tables under SoundLock, and since locked methods call one another (BindDataToSource calls
 * GetSoundData), the lock must let its holder take it again.
 */
#include "sound/cSoundMgr.h"

#include "platform/Thread.h"
#include "sound/QuietDevice.h"
#include "sound/SoundLock.h"

#include <AL/al.h>
#include <AL/efx.h>
#include <SDL.h>

#include <iostream>

namespace Sound
{

cSoundMgr* cSoundMgr::mSingleton = nullptr;

namespace
{

// Carries the thread class's run() over to the static SoundThread. The manager is not owned; it
// outlives the thread because ~cSoundMgr waits for the thread before freeing anything.
class StreamThread : public utility::threading::thread_base
{
public:
    explicit StreamThread(cSoundMgr* manager) : mManager(manager) {}
    void run() override { cSoundMgr::SoundThread(mManager); }

private:
    cSoundMgr* const mManager;
};

} // namespace

cSoundMgr& cSoundMgr::GetSoundMgr()
{
    return *GetSoundMgrPtr();
}

// mSingleton is set only after the constructor returns, so a NO_SOUND thrown there leaves it null
// and the next call starts afresh. The lock keeps two threads from each making a manager.
cSoundMgr* cSoundMgr::GetSoundMgrPtr()
{
    SoundLock lock;
    if (!mSingleton)
        mSingleton = new cSoundMgr();
    return mSingleton;
}

void cSoundMgr::DeleteSoundMgr()
{
    // Not under the lock: the destructor waits for the streaming thread,
    // whose pass needs it.
    cSoundMgr* const manager = mSingleton;
    mSingleton = nullptr;
    delete manager;
}

cSoundMgr::cSoundMgr()
    : mDevice(nullptr), mContext(nullptr), mNextSourceId(0), mNextDataId(0), mStopThread(false)
{
    // The missing device is said once, and again only after one was found.
    static bool saidNoDevice = false;
    mDevice = OpenDeviceQuietly();
    if (!mDevice)
    {
        if (!saidNoDevice)
            std::cerr << "cSoundMgr::cSoundMgr: Couldn't open default device" << std::endl;
        saidNoDevice = true;
        throw NO_SOUND();
    }
    // The flag is static because a failed constructor leaves no object to keep it in. Fail, fail,
    // succeed, then fail after a deletion writes two lines in all.
    saidNoDevice = false;
    // No source of the game sends to an effect slot: without the sends, the
    // context's voices (OpenAL Soft makes 256 ahead) take less memory.
    ALCint const attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    mContext = alcCreateContext(mDevice, attributes);
    if (mContext)
        alcMakeContextCurrent(mContext);
    // The device's error counts too: a context that was made but left an error behind is given up
    // like a missing one.
    if (!mContext || alcGetError(mDevice) != ALC_NO_ERROR)
    {
        // Give the device back, so that the next attempt can open it again.
        if (mContext)
        {
            // A context must not be current when it is destroyed, and the device closes only after
            // its contexts are gone.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(mContext);
        }
        alcCloseDevice(mDevice);
        throw NO_SOUND();
    }
    // Last, because the thread uses the tables and the context straight away, and a constructor
    // that throws after this would skip the destructor that stops it.
    StartThread();
}

cSoundMgr::~cSoundMgr()
{
    StopThread();
    SoundLock lock;
    // Sources go before data: each holds a bare pointer to its data, and OpenAL refuses to delete
    // a buffer still attached to a source.
    mSourceEntries.clear();
    mDataEntries.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(mContext);
    alcCloseDevice(mDevice);
}

#ifdef PORCHLARK_STREAMED_SOUND

void cSoundMgr::StartThread()
{
    mStopThread = false;
    mThread.reset(new StreamThread(this));
    try
    {
        mThread->start();
    }
    catch (std::bad_alloc const&)
    {
        std::cerr << "cSoundMgr::cSoundMgr: Couldn't start the sound streaming thread; music "
                     "will not be refilled"
                  << std::endl;
        // Dropped so that StopThread does not wait for a thread that never started.
        mThread.reset();
    }
}

void cSoundMgr::StopThread()
{
    // The flag goes up before the wait, since SoundThread leaves its loop only on seeing it.
    mStopThread = true;
    if (mThread)
        mThread->wait();
    mThread.reset();
}

int cSoundMgr::SoundThread(void* manager)
{
    cSoundMgr* const self = static_cast<cSoundMgr*>(manager);
    std::string lastFailure;
    while (!self->mStopThread)
    {
        try
        {
            self->UpdateSoundStreams();
            // A pass without a failure forgets the last text, so the same one is reported again if
            // it returns: fail, fail, pass, fail writes two lines.
            lastFailure.clear();
        }
        catch (char const* text)
        {
            // A failing source fails again on every pass: say so once.
            if (lastFailure != text)
                std::cerr << "cSoundMgr::SoundThread: " << text << std::endl;
            lastFailure = text;
        }
        // 100 ms between passes, looking at the stop flag every 10 ms.
        for (int i = 0; i < 10 && !self->mStopThread; ++i)
            SDL_Delay(10);
    }
    return 0;
}

#else

// The constructor and destructor call this pair in both forms; without streaming there is no
// thread to start or stop.
void cSoundMgr::StartThread() {}

void cSoundMgr::StopThread() {}

// Still defined here because StreamThread::run names it in both forms.
int cSoundMgr::SoundThread(void*)
{
    return 0;
}

#endif

int cSoundMgr::AddSoundData()
{
    SoundLock lock;
    int const id = mNextDataId++;
    mDataEntries.push_back(SoundDataEntry{id, std::unique_ptr<cSoundData>(new cSoundData())});
    return id;
}

// The pointer stays owned by the table and is good until UnloadSoundData or the manager's end. The
// lock covers the search only, not what the caller does with the result.
cSoundData* cSoundMgr::GetSoundData(int id)
{
    SoundLock lock;
    for (SoundDataEntry const& entry : mDataEntries)
        if (entry.id == id)
            return entry.data.get();
    throw NO_SOUND_DATA();
}

void cSoundMgr::LoadDataFromFile(std::string const& path, int dataId)
{
    SoundLock lock;
    // Looked up outside the try: an unknown id reaches the caller as NO_SOUND_DATA, while a
    // message text from the file ends at stderr. The two Prepare methods below do the same.
    cSoundData* const data = GetSoundData(dataId);
    try
    {
        data->UseFile(path);
    }
    catch (char const* text)
    {
        std::cerr << "cSoundMgr::LoadDataFromFile: Couldn't UseFile " << path << " because " << text
                  << std::endl;
    }
}

void cSoundMgr::PrepareDataFromFile(std::string const& path, int dataId)
{
    SoundLock lock;
    cSoundData* const data = GetSoundData(dataId);
    try
    {
        data->Prepare(path);
    }
    catch (char const* text)
    {
        std::cerr << "cSoundMgr::PrepareDataFromFile: Couldn't prepare " << path << " because "
                  << text << std::endl;
    }
}

void cSoundMgr::PrepareDataAheadFromFile(std::string const& path, int dataId)
{
    SoundLock lock;
    cSoundData* const data = GetSoundData(dataId);
    try
    {
        data->PrepareAhead(path);
    }
    catch (char const* text)
    {
        std::cerr << "cSoundMgr::PrepareDataAheadFromFile: Couldn't prepare " << path << " because "
                  << text << std::endl;
    }
}

// False can come only from PrepareDecoded itself; a failure is written to stderr and answers true.
bool cSoundMgr::PrepareDecodedData(int dataId)
{
    SoundLock lock;
    cSoundData* const data = GetSoundData(dataId);
    try
    {
        return data->PrepareDecoded();
    }
    catch (char const* text)
    {
        std::cerr << "cSoundMgr::PrepareDecodedData: Couldn't prepare a decoded file because "
                  << text << std::endl;
    }
    return true;
}

void cSoundMgr::UnloadSoundData(int dataId)
{
    SoundLock lock;
    for (auto entry = mDataEntries.begin(); entry != mDataEntries.end(); ++entry)
    {
        if (entry->id != dataId)
            continue;
        // Only the sources bound to this very data; names are empty for all
        // whole-file data and would match every bound source.
        cSoundData* const data = entry->data.get();
        // Unbinding comes before the erase because UseSoundData still calls the old data to
        // release its retired buffers.
        for (SoundSourceEntry const& source : mSourceEntries)
            if (source.source->data() == data)
                source.source->UseSoundData(nullptr);
        // The erase invalidates the iterator, so the method returns at once instead of going on
        // with the loop.
        mDataEntries.erase(entry);
        return;
    }
}

int cSoundMgr::AddSoundSource()
{
    SoundLock lock;
    int const id = mNextSourceId++;
    // Made before the entry is added: if the constructor throws, the table is unchanged but the id
    // is spent. After a failure at id 3, the next source gets 4.
    std::unique_ptr<cSoundSource> source(new cSoundSource());
    mSourceEntries.push_back(SoundSourceEntry{id, std::move(source)});
    return id;
}

cSoundSource* cSoundMgr::GetSoundSource(int id)
{
    SoundLock lock;
    for (SoundSourceEntry const& entry : mSourceEntries)
        if (entry.id == id)
            return entry.source.get();
    throw NO_SOUND_SOURCE();
}

// Both ids are resolved before the source is touched, so an unknown one leaves the existing
// binding playing. Message texts from UseSoundData do pass to the caller.
void cSoundMgr::BindDataToSource(int dataId, int sourceId)
{
    SoundLock lock;
    cSoundData* data = nullptr;
    cSoundSource* source = nullptr;
    try
    {
        data = GetSoundData(dataId);
        source = GetSoundSource(sourceId);
    }
    catch (NO_SOUND_DATA const&)
    {
        return;
    }
    catch (NO_SOUND_SOURCE const&)
    {
        return;
    }
    source->UseSoundData(data);
}

void cSoundMgr::UnbindSource(int sourceId)
{
    SoundLock lock;
    for (SoundSourceEntry const& entry : mSourceEntries)
        if (entry.id == sourceId)
        {
            entry.source->UseSoundData(nullptr);
            return;
        }
}

void cSoundMgr::UnloadSoundSource(int sourceId)
{
    SoundLock lock;
    for (auto entry = mSourceEntries.begin(); entry != mSourceEntries.end(); ++entry)
        if (entry->id == sourceId)
        {
            // Destroying the entry deletes the OpenAL source; the data it was bound to stays in
            // its own table.
            mSourceEntries.erase(entry);
            return;
        }
}

cListener& cSoundMgr::listener()
{
    return cListener::GetListener();
}

cListener* cSoundMgr::listenerPtr()
{
    return cListener::GetListenerPtr();
}

// One lock spans the whole pass, so no entry can be added or removed while the list is walked.
void cSoundMgr::UpdateSoundStreams()
{
    SoundLock lock;
    for (SoundSourceEntry const& entry : mSourceEntries)
        entry.source->Update();
}

} // namespace Sound
