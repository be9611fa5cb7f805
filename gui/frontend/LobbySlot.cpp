// cLobby::Slot: one row of the lobby's player list.
#include "gui/frontend/Lobby.h"
#include "gui/frontend/LobbyFiles.h"

#include "gui/ZBHBox.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBPushButton.h"

#include <string>

namespace
{

// Each state gets its own image even when the files are equal, because the widget takes ownership
// of what Picture returns.
void SetPictures(GUI::ZBPushButton* button, std::string const& up, std::string const& over,
                 std::string const& down)
{
    button->setImageUp(LobbyFiles::Picture(up));
    button->setImageOver(LobbyFiles::Picture(over));
    button->setImageDown(LobbyFiles::Picture(down));
}

} // namespace

// A new row is free (id -1) and has no widgets yet. They must be set before anything but SetName
// is called, as the other methods use them unchecked.
cLobby::Slot::Slot()
    : mNameLabel(nullptr), mRankButton(nullptr), mCharacterButton(nullptr), mBootButton(nullptr),
      mHBox(nullptr), mCharacter(0), mColor(0), mReady(false), mKind(OpenSlot), mNetworkId(-1),
      mRank(0)
{
}

// Emptying the box first lets callers add widgets back in a fixed order without doubles. It is
// also called when some aren't in the box, as after SetOpenState.
void cLobby::Slot::RemoveAll()
{
    mHBox->remove(mNameLabel);
    mHBox->remove(mRankButton);
    mHBox->remove(mCharacterButton);
    mHBox->remove(mBootButton);
}

// Makes the row free, so callers must read the old id before and assign a new one after. The list,
// mNumUsedSlots and mUsedIds are left to the caller, and mRank keeps its old value until SetRank.
void cLobby::Slot::Default()
{
    SetName("");
    SetPictures(mRankButton, LobbyFiles::DEFAULT_RANK_UP_FILE, LobbyFiles::DEFAULT_RANK_OVER_FILE,
                LobbyFiles::DEFAULT_RANK_DOWN_FILE);
    SetPictures(mCharacterButton, LobbyFiles::DEFAULT_CHARACTER_UP_FILE,
                LobbyFiles::DEFAULT_CHARACTER_OVER_FILE, LobbyFiles::DEFAULT_CHARACTER_DOWN_FILE);
    SetPictures(mBootButton, LobbyFiles::DEFAULT_BOOT_UP_FILE, LobbyFiles::DEFAULT_BOOT_OVER_FILE,
                LobbyFiles::DEFAULT_BOOT_DOWN_FILE);
    mCharacter = 0;
    mColor = 0;
    mReady = false;
    mKind = OpenSlot;
    mNetworkId = -1;
    mVacated = false;
    RemoveAll();
    mHBox->add(mCharacterButton);
    mHBox->add(mRankButton);
    mHBox->add(mBootButton);
    mHBox->add(mNameLabel);
}

// An open row has no player, so character and rank stay hidden.
void cLobby::Slot::SetOpenState(bool showBoot)
{
    RemoveAll();
    if (showBoot)
        mHBox->add(mBootButton);
    mHBox->add(mNameLabel);
}

void cLobby::Slot::SetUsedState(bool showBoot)
{
    RemoveAll();
    mHBox->add(mCharacterButton);
    mHBox->add(mRankButton);
    if (showBoot)
        mHBox->add(mBootButton);
    mHBox->add(mNameLabel);
}

// Redraws from mCharacter, which must be set first. A bad value keeps the old picture; MiniPicture
// would wrap 4 to character 0.
void cLobby::Slot::SetCharacter()
{
    if (mCharacter < 0 || mCharacter > 3)
        return;
    std::string const& file = LobbyFiles::MiniPicture(mCharacter);
    SetPictures(mCharacterButton, file, file, file);
}

void cLobby::Slot::SetRank(int rank)
{
    // Ranks come from peers and from profile files: the row keeps and shows
    // only one a profile can reach.
    mRank = rank < MinRank ? MinRank : rank > MaxRank ? MaxRank : rank;
    // The number is drawn as text over a blank picture: rank 0 shows as 1, and 1200 as 999.
    SetPictures(mRankButton, LobbyFiles::BLANK_RANK_FILE, LobbyFiles::BLANK_RANK_FILE,
                LobbyFiles::BLANK_RANK_FILE);
    mRankButton->setText(std::to_string(mRank));
}

void cLobby::Slot::SetName(std::string const& name)
{
    mName = name;
    if (mNameLabel)
        mNameLabel->setText(mName);
}
