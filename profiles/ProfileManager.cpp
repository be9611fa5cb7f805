/*
 * Holds the list of profiles and the game-wide settings, loads both from one file on construction
 * and writes them back on destruction. Loading takes the whole file into memory, parses it there
 * and ends with at least one profile, the first one selected. Saving puts the selected profile
 * first, so the next load selects it again. Setters of the selection and UpdateGame push values to
 * the running game; loading alone does not.
 */
#include "profiles/ProfileManager.h"

#include "graphics/Graphics.h"
#include "platform/GameWindow.h"
#include "platform/Pack.h"
#include "platform/RegularFile.h"
#include "profiles/Profile.h"
#include "profiles/ProfileFileReader.h"
#include "profiles/ProfileRecords.h"
#include "profiles/ProfileGamePort.h"
#include "profiles/ReplaceFile.h"
#include "profiles/SoundSettingsPort.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using Profiles::cProfileFileReader;

cProfileManager* cProfileManager::mSingleton = nullptr;

// On Linux a home of "/home/player" gives "/home/player/.savegames.plk". A null or empty home
// gives the bare file name, which is relative to the working directory.
std::string cProfileManager::SaveFilePath(char const* home)
{
#if defined(_WIN32)
    (void)home;
    return "savegames.plk";
#else
#if defined(__APPLE__)
    std::string const suffix = "/Library/Preferences/profile.plk";
    std::string const local = "profile.plk";
#else
    std::string const suffix = "/.savegames.plk";
    std::string const local = ".savegames.plk";
#endif
    if (!home || !*home)
        return local;
    return home + suffix;
#endif
}

namespace
{
std::string MakeSaveFile()
{
    char const* const home = std::getenv("HOME");
#if !defined(_WIN32)
    if (!home || !*home)
        std::cerr << "HOME is not set: the profiles are kept in the working directory\n";
#endif
    return cProfileManager::SaveFilePath(home);
}

// A profile file is a few hundred bytes per profile; anything beyond this
// is not one and is not read into memory.
constexpr off_t MaxFileSize = 16 * 1024 * 1024;

// Missing is kept apart from Failed because a first start without a file is normal and passes
// silently, while Failed is reported and makes LoadProfiles try to move the file aside.
enum class ReadResult
{
    Read,
    Missing,
    Failed
};

ReadResult ReadWholeFile(std::string const& path, std::string& bytes, std::string& error)
{
    // A FIFO in its place must not hold the start-up until someone writes to it.
    int const fd = Platform::OpenRegularFileDescriptor(path);
    if (fd < 0)
    {
        // errno still belongs to the failed open here, so it must be tested before any other call
        // can change it.
        if (errno == ENOENT)
            return ReadResult::Missing;
        error = Platform::WhyNotReadable(path);
        return ReadResult::Failed;
    }
    // Asks the open descriptor, not the path, so the answer is about the very file that is read
    // below.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxFileSize)
    {
        error = "not a profile file";
        ::close(fd);
        return ReadResult::Failed;
    }
    bytes.clear();
    char buffer[4096];
    for (;;)
    {
        ssize_t const got = ::read(fd, buffer, sizeof buffer);
        // A signal that arrives before any byte was read is not a failure; the read is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            error = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (got == 0)
            break;
        // The file can grow after fstat, so the limit is enforced again on what is actually read.
        // Exactly 16777216 bytes still pass.
        if (bytes.size() + static_cast<std::size_t>(got) > static_cast<std::size_t>(MaxFileSize))
        {
            error = "not a profile file";
            ::close(fd);
            return ReadResult::Failed;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ReadResult::Read;
}

cProfileManager::LEVEL Level(int value)
{
    return static_cast<cProfileManager::LEVEL>(value);
}
} // namespace

std::string const& cProfileManager::SaveFile()
{
    // Fixed at the first use: a later change of HOME does not move the file.
    // Worked out then rather than when the program loads, so that a program
    // which sets HOME before it starts the game (the whole-game tests do) has
    // its profiles there.
    static std::string const file = MakeSaveFile();
    return file;
}

// The first call builds the manager and so reads the profile file. Nothing locks mSingleton, so
// calls must not race with each other or with DestroyProfileManager.
cProfileManager* cProfileManager::GetProfileManager()
{
    if (!mSingleton)
        mSingleton = new cProfileManager(SaveFile());
    return mSingleton;
}

// Deleting the manager also saves it. Profile pointers obtained earlier dangle afterwards, and the
// next GetProfileManager() builds a new manager from the file.
void cProfileManager::DestroyProfileManager()
{
    delete mSingleton;
    mSingleton = nullptr;
}

// An empty path keeps everything in memory: LoadProfiles treats it as a missing file and
// SaveProfiles returns at once.
cProfileManager::cProfileManager(std::string saveFile) : mSaveFile(std::move(saveFile))
{
    SetDefaults();
    LoadProfiles();
}

// The save must come first, because it writes from the profiles that are deleted next.
cProfileManager::~cProfileManager()
{
    SaveProfiles();
    DeleteAllProfiles();
}

void cProfileManager::SetDefaults()
{
    mTextureQuality = HIGH;
    mModelDetail = HIGH;
    mResolution = MEDIUM;
    mSoundEffectsVolume = 100;
    mMusicVolume = 100;
    mNetworkHostPort = 12345;
    mNetworkClientPort = 0;
    mNetworkUDPPort = 0;
    mNetworkUpdateSpeed = HIGH;
    mFullscreen = true;
    mParticles = true;
    mInterpolation = true;
    mMipmapping = true;
}

// The list owns its profiles through raw pointers, so they are deleted before it is cleared. Until
// a profile is added, mSelected is end() and must not be dereferenced.
void cProfileManager::DeleteAllProfiles()
{
    for (cProfile* profile : mProfiles)
        delete profile;
    mProfiles.clear();
    mSelected = mProfiles.end();
}

// Each outcome of the read goes through LoadProfilesFromBytes, so the manager is usable whatever
// state the file is in.
void cProfileManager::LoadProfiles()
{
    std::string bytes;
    std::string error;
    ReadResult const result =
        mSaveFile.empty() ? ReadResult::Missing : ReadWholeFile(mSaveFile, bytes, error);
    if (result == ReadResult::Read && bytes.empty())
    {
        // The game never writes an empty file: it was cut to nothing.
        std::cerr << "Profile file " << mSaveFile << " is empty; starting with a default profile\n";
        LoadProfilesFromBytes(bytes);
        return;
    }
    if (result == ReadResult::Read)
    {
        std::string const problem = LoadProfilesFromBytes(bytes);
        if (problem.empty())
            return;
        // The next save rewrites the file from what could be read; keep the
        // rest where a person can still get at it.
        std::string copyError;
        std::string const backup = mSaveFile + ".bak";
        bool const kept = Profiles::ReplaceFile(backup, bytes, copyError);
        std::cerr << "Profile file " << mSaveFile << " is damaged (" << problem << "); kept "
                  << mProfiles.size() << " profile(s)"
                  << (kept ? ", its bytes are copied to " + backup : ", " + copyError) << '\n';
        return;
    }
    if (result == ReadResult::Failed)
    {
        // The next save would replace a file nobody could read yet; move a
        // plain file aside instead of losing it.
        std::string const backup = mSaveFile + ".bak";
        struct stat info;
        // lstat does not follow a symbolic link, so a link, like a directory or a FIFO, is left
        // where it is.
        bool const moved = ::lstat(mSaveFile.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                           std::rename(mSaveFile.c_str(), backup.c_str()) == 0;
        std::cerr << "Cannot read the profile file " << mSaveFile << " (" << error
                  << "); starting with a default profile"
                  << (moved ? ", the old file is kept as " + backup : "") << '\n';
    }
    LoadProfilesFromBytes(std::string());
}

// Replaces the profiles and settings and returns what was wrong, or an empty string. Empty input
// is not reported as damage: it gives the defaults and one new profile. Pointers to the earlier
// profiles become invalid.
std::string cProfileManager::LoadProfilesFromBytes(std::string const& bytes)
{
    DeleteAllProfiles();
    SetDefaults();
    std::string problem;
    if (!bytes.empty())
    {
        cProfileFileReader in(bytes.data(), bytes.data() + bytes.size());
        try
        {
            // The reads must keep the order in which ProfilesToBytes writes: 14 words of 4 bytes,
            // so the records start at byte 56. In a file cut to 22 bytes the sixth read fails at
            // byte 20; the settings read so far stay and the rest keep their defaults. The count
            // is only compared with the records found, so a value such as -1 allocates nothing.
            int const count = in.ReadInt();
            mTextureQuality = Level(in.ReadInt());
            mModelDetail = Level(in.ReadInt());
            mResolution = Level(in.ReadInt());
            mSoundEffectsVolume = in.ReadUInt();
            mMusicVolume = in.ReadUInt();
            mNetworkHostPort = in.ReadUInt();
            mNetworkClientPort = in.ReadUInt();
            mNetworkUDPPort = in.ReadUInt();
            mNetworkUpdateSpeed = Level(in.ReadInt());
            mFullscreen = in.ReadBool();
            mParticles = in.ReadBool();
            mInterpolation = in.ReadBool();
            mMipmapping = in.ReadBool();
            Profiles::ProfileRecords records = Profiles::ReadProfileRecords(bytes, in.Offset());
            // Profiles that came with a damage report are taken as well. release() hands each one
            // to the list, which must delete it from then on.
            for (auto& profile : records.profiles)
                mProfiles.push_back(profile.release());
            problem = records.damage;
            // The records run to the end of the file; a count that says
            // otherwise is damage too, and saving would silently mend it.
            if (problem.empty() && count != static_cast<long long>(mProfiles.size()))
                problem = "its count says " + std::to_string(count) + " but it holds " +
                          std::to_string(mProfiles.size()) + " profile(s)";
        }
        catch (cProfileFileReader::Damaged const& damage)
        {
            problem = std::string(damage.what()) + " at byte " + std::to_string(in.Offset());
        }
    }
    if (mProfiles.empty())
        mProfiles.push_back(new cProfile());
    // The first record is the profile that was selected at the last save.
    mSelected = mProfiles.begin();
    return problem;
}

// With profiles A, B and C and B selected, the records are written as B, A, C. The list in memory
// keeps its order, but after the next load B is at the front.
std::string cProfileManager::ProfilesToBytes() const
{
    std::ostringstream bytes;
    std::ostream_iterator<char> out(bytes);
    auto put = [&out](int value) { out = utility::Pack(out, value); };
    auto putU = [&out](unsigned int value) { out = utility::Pack(out, value); };
    put(static_cast<int>(mProfiles.size()));
    put(mTextureQuality);
    put(mModelDetail);
    put(mResolution);
    putU(mSoundEffectsVolume);
    putU(mMusicVolume);
    putU(mNetworkHostPort);
    putU(mNetworkClientPort);
    putU(mNetworkUDPPort);
    put(mNetworkUpdateSpeed);
    put(mFullscreen ? 1 : 0);
    put(mParticles ? 1 : 0);
    put(mInterpolation ? 1 : 0);
    put(mMipmapping ? 1 : 0);
    if (!mProfiles.empty())
    {
        (*mSelected)->WriteToFile(out);
        for (auto it = mProfiles.begin(); it != mProfiles.end(); ++it)
            if (it != mSelected)
                (*it)->WriteToFile(out);
    }
    return bytes.str();
}

void cProfileManager::SaveProfiles()
{
    if (mSaveFile.empty())
        return;
    std::string error;
    // A failed save is only reported; the profiles stay in memory and a later save can try again.
    if (!Profiles::ReplaceFile(mSaveFile, ProfilesToBytes(), error))
        std::cerr << "Profiles not saved: " << error << '\n';
}

cProfile* cProfileManager::GetSelectedProfile()
{
    if (mProfiles.empty())
        throw NO_PROFILE();
    return *mSelected;
}

// The default is whichever profile stands first in the list, not a separate object.
cProfile* cProfileManager::GetDefaultProfile()
{
    if (mProfiles.empty())
        throw NO_PROFILE();
    return mProfiles.front();
}

// Names are not checked for uniqueness; among equal names the earliest in the list is found.
cProfile* cProfileManager::GetProfile(std::string const& name)
{
    for (cProfile* profile : mProfiles)
        if (profile->GetName() == name)
            return profile;
    throw NO_PROFILE();
}

// The manager keeps ownership of the returned profile. Only a profile added to an empty list
// becomes the selected one.
cProfile* cProfileManager::AddProfile()
{
    mProfiles.push_back(new cProfile());
    if (mProfiles.size() == 1)
        mSelected = mProfiles.begin();
    return mProfiles.back();
}

// The name is not used after the delete, so it may be the doomed profile's own GetName(). The
// selection goes to the first profile even if another one was deleted, and the game's bindings are
// not updated here.
void cProfileManager::DeleteProfile(std::string const& name)
{
    if (mProfiles.empty())
        throw NO_PROFILE();
    auto it = mProfiles.begin();
    while (it != mProfiles.end() && (*it)->GetName() != name)
        ++it;
    if (it == mProfiles.end())
        throw NO_PROFILE();
    delete *it;
    mProfiles.erase(it);
    if (mProfiles.empty())
        AddProfile();
    mSelected = mProfiles.begin();
}

// An unknown name throws before mSelected changes, so the old selection stays in force.
void cProfileManager::SetSelectedProfile(std::string const& name)
{
    auto it = mProfiles.begin();
    while (it != mProfiles.end() && (*it)->GetName() != name)
        ++it;
    if (it == mProfiles.end())
        throw NO_PROFILE();
    mSelected = it;
    (*mSelected)->UpdateGame();
    ApplySoundVolumes();
}

// Volumes are stored in per cent, so 75 is passed on as 0.75. Each call has its own try block, so
// a failure of the first does not skip the second.
void cProfileManager::ApplySoundVolumes() const
{
    Profiles::SoundSettingsPort* const sound = Profiles::SoundSettingsPort::InstalledOrNull();
    if (!sound)
        return;
    // No sound device: the game runs silent, and the rest still applies.
    try
    {
        sound->SetGlobalVolume(static_cast<float>(mSoundEffectsVolume) / 100.0f);
    }
    catch (...)
    {
    }
    try
    {
        sound->SetMusicVolume(static_cast<float>(mMusicVolume) / 100.0f);
    }
    catch (...)
    {
    }
}

// A value that is neither HIGH nor MEDIUM gets the low rate.
int cProfileManager::NetworkUpdateRate(LEVEL speed)
{
    if (speed == HIGH)
        return NETWORK_UPDATE_SPEED_HIGH;
    if (speed == MEDIUM)
        return NETWORK_UPDATE_SPEED_MEDIUM;
    return NETWORK_UPDATE_SPEED_LOW;
}

void cProfileManager::UpdateGame()
{
    Render::Graphics* const graphics = Render::Graphics::Instance();
    graphics->UseParticles(mParticles);
    graphics->UseInterpolation(mInterpolation);
    graphics->UseMipMapping(mMipmapping);
    // Model detail drives two switches: LOW means reduced images with compression, MEDIUM
    // full-size images with compression, HIGH full-size images without it.
    graphics->UseFullSizeImages(mModelDetail != LOW);
    graphics->UseTextureCompression(mModelDetail != HIGH);

    if (Profiles::ProfileGamePort* const game = Profiles::ProfileGamePort::InstalledOrNull())
        game->SetNetworkUpdateRate(NetworkUpdateRate(mNetworkUpdateSpeed));

    ApplySoundVolumes();

    // Graphics, network rate and volumes are already applied here; a throw leaves out the key
    // bindings and the window mode.
    if (mProfiles.empty())
        throw NO_PROFILE();
    (*mSelected)->UpdateGame();

    Window::GameWindow::Instance()->SetFullScreen(mFullscreen);
}
