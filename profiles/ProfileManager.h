// cProfileManager: the one owner of every player profile, of the choice of
// the selected profile, and of the thirteen game settings.
//
// The game's manager (GetProfileManager) loads the profile file at
// SaveFile() when it is created and saves it when it is destroyed; the game
// also saves after every match. Loading always leaves at least one profile
// and selects the first, which is the one that was selected when the file
// was written. A damaged file keeps every profile record that still reads
// whole, before and after the damage (see ProfileRecords.h); a profile count
// that disagrees with the records the file holds is damage too. Either is
// said in one stderr line, and a copy of the file's bytes is left at
// "<file>.bak"; saving replaces the file whole or not at all (see
// ReplaceFile.h).
//
// Setters only store; UpdateGame applies the settings to the renderer, the
// game's network rate, the sound (the effects and the music volume, each
// through the installed sound target) and the window, and applies the
// selected profile. Selecting a profile applies its bindings and the two
// volumes again. Lookups by
// name take the first profile from the front whose name matches exactly.
// Main thread only.
#pragma once

#include <list>
#include <string>

class cProfile;

// Thrown when the profile list is empty or a named profile does not exist.
struct NO_PROFILE
{
};

class cProfileManager
{
public:
    enum LEVEL : int
    {
        LOW = 0,
        MEDIUM = 1,
        HIGH = 2
    };

    static constexpr int NETWORK_UPDATE_SPEED_HIGH = 100;
    static constexpr int NETWORK_UPDATE_SPEED_MEDIUM = 50;
    static constexpr int NETWORK_UPDATE_SPEED_LOW = 25;

    static cProfileManager* GetProfileManager();
    static void DestroyProfileManager();
    // The profile file of this run: HOME as it was at start-up followed by
    // "/.savegames.plk"; with HOME unset or empty, ".savegames.plk" in the
    // working directory.
    static std::string const& SaveFile();
    // The name the profile file gets for that value of HOME (null: unset).
    static std::string SaveFilePath(char const* home);

    // A manager of its own file, loaded at once; an empty path keeps
    // everything in memory and never touches a file. The game's manager
    // is the one GetProfileManager makes.
    explicit cProfileManager(std::string saveFile);
    // Saves, then deletes every profile.
    ~cProfileManager();
    cProfileManager(cProfileManager const&) = delete;
    cProfileManager& operator=(cProfileManager const&) = delete;

    void LoadProfiles();
    void SaveProfiles();
    // Replaces every profile and setting by what `bytes` hold, as a load of
    // a file with those bytes does. Returns "" when the bytes were whole,
    // else what was wrong and where.
    std::string LoadProfilesFromBytes(std::string const& bytes);
    // The bytes SaveProfiles writes.
    std::string ProfilesToBytes() const;
    std::string const& GetSaveFile() const { return mSaveFile; }

    std::list<cProfile*> const& GetProfiles() const { return mProfiles; }
    cProfile* GetSelectedProfile();
    cProfile* GetDefaultProfile();
    cProfile* GetProfile(std::string const& name);
    cProfile* AddProfile();
    void DeleteProfile(std::string const& name);
    void SetSelectedProfile(std::string const& name);
    void UpdateGame();

    LEVEL GetTextureQuality() const { return mTextureQuality; }
    void SetTextureQuality(LEVEL value) { mTextureQuality = value; }
    LEVEL GetModelDetail() const { return mModelDetail; }
    void SetModelDetail(LEVEL value) { mModelDetail = value; }
    LEVEL GetResolution() const { return mResolution; }
    void SetResolution(LEVEL value) { mResolution = value; }
    unsigned int GetSoundEffectsVolume() const { return mSoundEffectsVolume; }
    void SetSoundEffectsVolume(unsigned int value) { mSoundEffectsVolume = value; }
    unsigned int GetMusicVolume() const { return mMusicVolume; }
    void SetMusicVolume(unsigned int value) { mMusicVolume = value; }
    unsigned int GetNetworkHostPort() const { return mNetworkHostPort; }
    void SetNetworkHostPort(unsigned int value) { mNetworkHostPort = value; }
    unsigned int GetNetworkClientPort() const { return mNetworkClientPort; }
    void SetNetworkClientPort(unsigned int value) { mNetworkClientPort = value; }
    unsigned int GetNetworkUDPPort() const { return mNetworkUDPPort; }
    void SetNetworkUDPPort(unsigned int value) { mNetworkUDPPort = value; }
    LEVEL GetNetworkUpdateSpeed() const { return mNetworkUpdateSpeed; }
    void SetNetworkUpdateSpeed(LEVEL value) { mNetworkUpdateSpeed = value; }
    bool GetFullscreen() const { return mFullscreen; }
    void SetFullscreen(bool value) { mFullscreen = value; }
    bool GetParticles() const { return mParticles; }
    void SetParticles(bool value) { mParticles = value; }
    bool GetInterpolation() const { return mInterpolation; }
    void SetInterpolation(bool value) { mInterpolation = value; }
    bool GetMipmapping() const { return mMipmapping; }
    void SetMipmapping(bool value) { mMipmapping = value; }

    // The messages per second the host sends for an update speed setting.
    static int NetworkUpdateRate(LEVEL speed);

private:
    void SetDefaults();
    void DeleteAllProfiles();
    // The two volumes to the sound target; a failing target is ignored.
    void ApplySoundVolumes() const;

    std::string const mSaveFile;
    std::list<cProfile*> mProfiles;
    std::list<cProfile*>::iterator mSelected;
    LEVEL mTextureQuality;
    LEVEL mModelDetail;
    LEVEL mResolution;
    unsigned int mSoundEffectsVolume;
    unsigned int mMusicVolume;
    unsigned int mNetworkHostPort;
    unsigned int mNetworkClientPort;
    unsigned int mNetworkUDPPort;
    LEVEL mNetworkUpdateSpeed;
    bool mFullscreen;
    bool mParticles;
    bool mInterpolation;
    bool mMipmapping;

    static cProfileManager* mSingleton;
};
