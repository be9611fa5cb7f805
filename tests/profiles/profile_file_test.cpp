// The profile file: the bytes of a first save, what survives a save and a
// load, where the file lives, and what a damaged file or a failed save
// leaves behind.
#include "profile_test_support.h"

#include "platform/InputEvent.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"
#include "profiles/ReplaceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace profile_test;
using Input::cJoyAxisMotionEvent;
using Input::cKeyButtonEvent;

// Writes each word as four bytes, highest first, as the profile file does: 100 becomes 00 00 00
// 64. The cast to unsigned makes -1 come out as ff ff ff ff.
std::string Bytes(std::vector<int> const& words)
{
    std::string out;
    for (int w : words)
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((static_cast<unsigned int>(w) >> shift) & 0xFF));
    return out;
}

// Turns bytes into spaced pairs of digits, so a failed comparison prints something readable.
// Reading them as unsigned char keeps both digit indexes within 0 to 15 for bytes above 0x7f.
std::string Hex(std::string const& bytes)
{
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
    {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Loads `bytes` as the profile file of a fresh home; returns stderr.
std::string LoadAsFile(TempHome const& home, std::string const& bytes,
                       std::unique_ptr<cProfileManager>& manager)
{
    WriteFile(home.SaveFile(), bytes);
    ::testing::internal::CaptureStderr();
    // Just the constructor runs under the capture. The manager goes back to the caller, whose
    // destruction of it saves the profiles, and messages from that save are not in the returned
    // text.
    manager = std::make_unique<cProfileManager>(home.SaveFile());
    return ::testing::internal::GetCapturedStderr();
}

TEST(ProfileFile, AFirstSaveWithNoFileWritesTheCommittedBytes)
{
    TempHome home("first-save");
    {
        cProfileManager manager(home.SaveFile());
        manager.SaveProfiles();
    }
    std::string const file = ReadFile(home.SaveFile());
    EXPECT_FALSE(FileExists(home.SaveFile() + ".tmp"));
    // The size is 56 bytes of header, then 4 for the name length, 6 for "Player", 160 of
    // statistics and 120 of bindings. It is an ASSERT because substr throws when an offset lies
    // past the end.
    ASSERT_EQ(346u, file.size());
    EXPECT_EQ(Hex(GoldenFile()), Hex(file));

    struct Expect
    {
        std::size_t offset;
        std::vector<int> words;
    };
    // Offsets follow from the layout: the bindings start at 56 + 4 + 6 + 160 = 226 and the default
    // ones here take 12 bytes each, so gag, the sixth, is at 286 and turn right, the ninth, at
    // 322.
    Expect const fields[] = {
        {0, {1, 2, 2, 1, 100}}, {24, {12345}}, {226, {1, 1, 'w'}}, // forward: key, pressed, w
        {286, {2, 3, 1}},                                          // gag: mouse button 3, pressed
        {322, {0, 2, 0}}, // turn right: the mouse moving left, no button
    };
    for (Expect const& f : fields)
        EXPECT_EQ(Hex(Bytes(f.words)), Hex(file.substr(f.offset, 4 * f.words.size())))
            << "at offset " << f.offset;
    EXPECT_EQ(Hex(Bytes({6}) + "Player"), Hex(file.substr(56, 10)));
}

TEST(ProfileFile, NamesAndBindingsOfEveryKindComeBackUnchanged)
{
    TempHome home("round-trip");
    {
        // Nothing here calls SaveProfiles: the manager saves when the block ends. The events below
        // are declared after it and so are destroyed before that save, which means the profile
        // must hold its own copies.
        cProfileManager manager(home.SaveFile());
        cProfile* const p = manager.GetSelectedProfile();
        // The name is stored with its length in front, so spaces, tabs and line breaks in it do
        // not end it.
        p->SetName("a b\tc\nd");
        cJoyAxisMotionEvent const axis(1, 4, true);
        p->SetMoveForward(&axis);
        Input::cJoyHatEvent const hat(8, 2, 1);
        p->SetMoveLeft(&hat);
        Input::cJoyBallEvent const ball(Input::cJoyBallEvent::Right, 3, 1);
        p->SetMoveRight(&ball);
        Input::cJoyButtonEvent const button(2, 7);
        p->SetMoveBackward(&button);
        Input::cMouseMotionEvent const motion(Input::cMouseMotionEvent::Up, true);
        p->SetSearch(&motion);
        p->SetStat(cProfile::RankPoints, 29940);
        // The largest 32-bit value, which would come back changed if a statistic were cut short or
        // limited to the signed range.
        p->SetStat(cProfile::SearchTimeDiruzi, 0xFFFFFFFFu);
    }
    cProfileManager reloaded(home.SaveFile());
    ASSERT_EQ(1u, reloaded.GetProfiles().size());
    cProfile const* const p = reloaded.GetSelectedProfile();
    EXPECT_EQ("a b\tc\nd", p->GetName());
    cProfile const defaults;
    // Space and Tab are bytes a text reader would skip.
    EXPECT_TRUE(*p->GetBoost() == *defaults.GetBoost());
    EXPECT_TRUE(*p->GetChat() == *defaults.GetChat());
    // The cast gives null if the binding came back as another kind; the ASSERT then stops the test
    // before the fields are read. The same pattern serves the other kinds below.
    auto const* axis = dynamic_cast<cJoyAxisMotionEvent const*>(p->GetMoveForward());
    ASSERT_NE(nullptr, axis);
    EXPECT_EQ(1, axis->mJoystick);
    EXPECT_EQ(4, axis->mAxis);
    EXPECT_TRUE(axis->mPositive);
    auto const* hat = dynamic_cast<Input::cJoyHatEvent const*>(p->GetMoveLeft());
    ASSERT_NE(nullptr, hat);
    EXPECT_EQ(8, hat->mValue);
    EXPECT_EQ(2, hat->mJoystick);
    EXPECT_EQ(1, hat->mHat);
    auto const* ball = dynamic_cast<Input::cJoyBallEvent const*>(p->GetMoveRight());
    ASSERT_NE(nullptr, ball);
    EXPECT_EQ(Input::cJoyBallEvent::Right, ball->mDirection);
    EXPECT_EQ(3, ball->mJoystick);
    EXPECT_EQ(1, ball->mBall);
    auto const* button = dynamic_cast<Input::cJoyButtonEvent const*>(p->GetMoveBackward());
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(2, button->mJoystick);
    EXPECT_EQ(7, button->mButton);
    auto const* motion = dynamic_cast<Input::cMouseMotionEvent const*>(p->GetSearch());
    ASSERT_NE(nullptr, motion);
    EXPECT_EQ(Input::cMouseMotionEvent::Up, motion->mDirection);
    EXPECT_TRUE(motion->mButtonHeld);
    EXPECT_EQ(29940u, p->GetStat(cProfile::RankPoints));
    EXPECT_EQ(0xFFFFFFFFu, p->GetStat(cProfile::SearchTimeDiruzi));
}

// A save puts the selected profile first and leaves the others in their order, so A, B, C with B
// selected becomes B, A, C. A load selects the first record, which is how the selection survives
// without a field of its own.
TEST(ProfileFile, TheSelectedProfileIsWrittenFirstAndComesBackSelected)
{
    TempHome home("order");
    {
        cProfileManager manager(home.SaveFile());
        manager.GetSelectedProfile()->SetName("A");
        manager.AddProfile()->SetName("B");
        manager.AddProfile()->SetName("C");
        manager.SetSelectedProfile("B");
    }
    std::string const file = ReadFile(home.SaveFile());
    // The first record starts at 56: four bytes of length, then the single letter.
    EXPECT_EQ(Bytes({1}) + "B", file.substr(56, 5));
    cProfileManager reloaded(home.SaveFile());
    EXPECT_EQ((std::vector<std::string>{"B", "A", "C"}), Names(reloaded));
    EXPECT_EQ("B", reloaded.GetSelectedProfile()->GetName());
}

// For the on/off settings just the value 1 counts as true, so full screen stored as 2 loads as
// false. The numbers come back as stored, and none of these values is reported as damage.
TEST(ProfileFile, SettingsComeBackAndOnlyOneIsTrue)
{
    TempHome home("settings");
    std::string file = GoldenFile();
    // texture 0, detail 1, resolution 2, effects 250, music 7, ports 1 2 3,
    // update speed 7, full screen 2, particles 1, interpolation 0, mip-map 1
    file.replace(4, 52, Bytes({0, 1, 2, 250, 7, 1, 2, 3, 7, 2, 1, 0, 1}));
    std::unique_ptr<cProfileManager> m;
    EXPECT_EQ("", LoadAsFile(home, file, m));
    EXPECT_EQ(cProfileManager::LOW, m->GetTextureQuality());
    EXPECT_EQ(cProfileManager::MEDIUM, m->GetModelDetail());
    EXPECT_EQ(cProfileManager::HIGH, m->GetResolution());
    EXPECT_EQ(250u, m->GetSoundEffectsVolume());
    EXPECT_EQ(7u, m->GetMusicVolume());
    EXPECT_EQ(1u, m->GetNetworkHostPort());
    EXPECT_EQ(2u, m->GetNetworkClientPort());
    EXPECT_EQ(3u, m->GetNetworkUDPPort());
    EXPECT_EQ(7, m->GetNetworkUpdateSpeed());
    EXPECT_FALSE(m->GetFullscreen());
    EXPECT_TRUE(m->GetParticles());
    EXPECT_FALSE(m->GetInterpolation());
    EXPECT_TRUE(m->GetMipmapping());
}

TEST(ProfileFile, NoRecordsGiveOnePlayerAndKeepTheSettings)
{
    TempHome home("no-records");
    std::unique_ptr<cProfileManager> m;
    // Fourteen words are a complete header, and a count of 0 agrees with having no records, so
    // nothing is reported. The manager still adds a default profile, because one must be selected.
    EXPECT_EQ("", LoadAsFile(home, Bytes({0, 0, 0, 0, 5, 6, 4000, 1, 2, 0, 0, 0, 0, 0}), m));
    EXPECT_EQ((std::vector<std::string>{"Player"}), Names(*m));
    EXPECT_EQ("Player", m->GetSelectedProfile()->GetName());
    EXPECT_EQ(5u, m->GetSoundEffectsVolume());
    EXPECT_EQ(4000u, m->GetNetworkHostPort());
    EXPECT_FALSE(m->GetFullscreen());
}

// The folder and file name are joined with a slash and not tidied, so a trailing slash is doubled.
// An empty or unset home gives a path relative to the working directory. SaveFile keeps its first
// answer even when HOME changes later.
TEST(ProfileFileName, IsHomeFollowedByTheFileNameAndFixedAtStartUp)
{
    struct Case
    {
        char const* home;
        std::string path;
    };
    Case const cases[] = {
        {"/srv/h", "/srv/h/.savegames.plk"},
        {"/srv/h/", "/srv/h//.savegames.plk"},
        {"", ".savegames.plk"},
        {nullptr, ".savegames.plk"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.path, cProfileManager::SaveFilePath(c.home)) << (c.home ? c.home : "unset");

    char const* const home = std::getenv("HOME");
    std::string const before = cProfileManager::SaveFile();
    EXPECT_EQ(cProfileManager::SaveFilePath(home), before);
    ::setenv("HOME", "/srv/elsewhere", 1);
    EXPECT_EQ(before, cProfileManager::SaveFile());
    // Puts the variable back as it was, including unset, for the tests that run after this one in
    // the same process.
    if (home)
        ::setenv("HOME", home, 1);
    else
        ::unsetenv("HOME");
}

// Damaged files: every load must end with at least one profile, report the
// damage on stderr and keep the profiles read before it.
TEST(DamagedProfileFile, AFileCutAtAnyByteLoadsWhatItHolds)
{
    TempHome home("cut");
    std::string const golden = GoldenFile();
    // Covers cuts inside the header, the name, the statistics and the bindings. The full length is
    // left out, since that file is whole.
    for (std::size_t length = 0; length < golden.size(); ++length)
    {
        std::unique_ptr<cProfileManager> m;
        std::string const errors = LoadAsFile(home, golden.substr(0, length), m);
        ASSERT_EQ(1u, m->GetProfiles().size()) << "cut at " << length;
        EXPECT_EQ("Player", m->GetSelectedProfile()->GetName());
        // Cut to nothing is damage too: the game never writes an empty file.
        EXPECT_NE(std::string::npos, errors.find(length > 0 ? "is damaged" : "is empty"))
            << "cut at " << length << ": " << errors;
        // Destroying the manager saves over the cut file; the next round writes its own cut before
        // loading.
        m.reset();
    }
}

TEST(DamagedProfileFile, BadCountsLengthsAndKindsKeepTheProfilesBeforeThem)
{
    std::string const golden = GoldenFile();
    std::string const header = golden.substr(0, 56);
    std::string const record = golden.substr(56);
    std::string renamed = record;
    // "Second" is as long as "Player", so the length word in front stays right and the record
    // keeps its size.
    renamed.replace(4, 6, "Second");
    // Swaps just the first word of the header, the record count, so the count can disagree with
    // the records that follow.
    auto withCount = [&](int n, std::string const& records)
    { return Bytes({n}) + header.substr(4) + records; };
    std::string unknownTag = renamed;
    // Skips the length, the name and the statistics to reach the kind word of the first binding.
    unknownTag.replace(4 + 6 + 160, 4, Bytes({7}));
    std::string hugeName = renamed;
    hugeName.replace(0, 4, Bytes({-1}));

    struct Case
    {
        char const* what;
        std::string bytes;
        std::vector<std::string> names;
    };
    // Reading is bounded by the bytes present and not by the count: a count of 0x7FFFFFFF over two
    // records yields those two. When the second record is bad, the first is still kept.
    Case const cases[] = {
        {"negative count", withCount(-1, record), {"Player"}},
        {"count far beyond the records",
         withCount(0x7FFFFFFF, record + renamed),
         {"Player", "Second"}},
        {"name length 0xFFFFFFFF", withCount(2, record + hugeName), {"Player"}},
        {"unknown binding kind", withCount(2, record + unknownTag), {"Player"}},
        {"count one beyond the records", withCount(3, record + renamed), {"Player", "Second"}},
    };
    // The cases share one home, so each load must also replace the backup left by the case before
    // it.
    TempHome home("damaged");
    for (Case const& c : cases)
    {
        std::unique_ptr<cProfileManager> m;
        std::string const errors = LoadAsFile(home, c.bytes, m);
        EXPECT_EQ(c.names, Names(*m)) << c.what;
        EXPECT_NE(std::string::npos, errors.find("is damaged")) << c.what;
        // The bytes the next save will not write again are kept aside.
        EXPECT_EQ(c.bytes, ReadFile(home.SaveFile() + ".bak")) << c.what;
        m.reset();
    }
}

// Three profiles as a save writes them; Bert's gag is a joystick hat, so
// his record is longer than the others.
struct ThreeProfiles
{
    // Builds the bytes in memory and works out where each record starts. A four-letter name gives
    // 4 + 4 + 160 + 120 = 288 bytes, and Bert's hat adds one word, so the records start at 56, 344
    // and 636 and the file ends at 924.
    ThreeProfiles()
    {
        cProfileManager manager("");
        manager.GetSelectedProfile()->SetName("Anna");
        cProfile* const second = manager.AddProfile();
        second->SetName("Bert");
        second->SetStat(cProfile::RankPoints, 300);
        Input::cJoyHatEvent const hat(4, 1, 2);
        second->SetGag(&hat);
        manager.AddProfile()->SetName("Cleo");
        bytes = manager.ProfilesToBytes();
        anna = 56;
        bert = anna + 4 + 4 + 160 + 120;
        cleo = bert + 4 + 4 + 160 + 124;
    }
    std::string bytes;
    std::size_t anna, bert, cleo;
};

// Takes the bytes by value, so the caller's file stays whole for the next case. Bit 0 is the
// lowest: flipping bit 2 in the last byte of a length of 4 gives 0, and bit 4 gives 20.
std::string Flip(std::string bytes, std::size_t offset, int bit)
{
    bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << bit));
    return bytes;
}

// A damaged length or kind hides where the record ends, so the loader has to find the start of the
// next whole record by other means. Just the damaged record may be lost, wherever in the file it
// stands.
TEST(DamagedProfileFile, OneDamagedRecordKeepsTheWholeRecordsAfterIt)
{
    ThreeProfiles const file;
    // Guards the offsets: if the layout changed, the flips below would hit other fields than their
    // descriptions say.
    ASSERT_EQ(file.cleo + 288, file.bytes.size());
    std::size_t const bertBindings = file.bert + 8 + 160;
    // Gag is the sixth binding, after five of 12 bytes, so this is 512 + 60 = 572.
    std::size_t const bertHat = bertBindings + 5 * 12;
    struct Case
    {
        char const* what;
        std::size_t offset;
        int bit;
        std::vector<std::string> names;
    };
    // The flips change a known value: kind 1 with bit 3 becomes 9, with bit 1 becomes 3, a hat.
    // The hat's 3 becomes 11 with bit 3 and 2 with bit 0. The key code starts 8 bytes into its
    // binding, highest byte first, so bit 6 there makes it huge.
    Case const cases[] = {
        {"Bert's name length past the end", file.bert, 7, {"Anna", "Cleo"}},
        {"Bert's name length shrunk to 0", file.bert + 3, 2, {"Anna", "Cleo"}},
        {"Bert's name length grown to 20", file.bert + 3, 4, {"Anna", "Cleo"}},
        {"Bert's first binding of kind 9", bertBindings + 3, 3, {"Anna", "Cleo"}},
        {"Bert's first binding a hat, 4 bytes longer", bertBindings + 3, 1, {"Anna", "Cleo"}},
        {"Bert's first key code beyond the keys", bertBindings + 8, 6, {"Anna", "Cleo"}},
        {"Bert's hat binding of kind 11", bertHat + 3, 3, {"Anna", "Cleo"}},
        {"Bert's hat binding a button, 4 bytes shorter", bertHat + 3, 0, {"Anna", "Cleo"}},
        {"Anna's name length past the end", file.anna, 7, {"Bert", "Cleo"}},
        {"Anna's first binding of kind 9", file.anna + 8 + 160 + 3, 3, {"Bert", "Cleo"}},
        {"Cleo's name length past the end", file.cleo, 7, {"Anna", "Bert"}},
    };
    TempHome home("one-bit");
    for (Case const& c : cases)
    {
        std::string const damaged = Flip(file.bytes, c.offset, c.bit);
        std::unique_ptr<cProfileManager> m;
        std::string const errors = LoadAsFile(home, damaged, m);
        EXPECT_EQ(c.names, Names(*m)) << c.what;
        EXPECT_NE(std::string::npos, errors.find("is damaged")) << c.what;
        // One line break means one message, even when the loader tries several places before it
        // finds the next record.
        EXPECT_EQ(1, std::count(errors.begin(), errors.end(), '\n')) << c.what << ": " << errors;
        EXPECT_EQ(damaged, ReadFile(home.SaveFile() + ".bak")) << c.what;
        // Must come before the load below, because destroying the manager is what writes the kept
        // profiles to the file.
        m.reset();
        // What was kept is what the next load finds.
        cProfileManager again(home.SaveFile());
        EXPECT_EQ(c.names, Names(again)) << c.what;
    }
}

// Whichever single bit of the file is damaged, every record that holds none
// of it comes back, in its place in the order.
TEST(DamagedProfileFile, NoOneBitDamageLosesARecordItDidNotTouch)
{
    ThreeProfiles const file;
    // The file's end is the fourth entry, so that record r always spans starts[r] to starts[r +
    // 1], Cleo's included.
    std::size_t const starts[] = {file.anna, file.bert, file.cleo, file.bytes.size()};
    char const* const names[] = {"Anna", "Bert", "Cleo"};
    // One manager serves all 924 * 8 = 7392 loads from memory. Each load must replace the profiles
    // of the one before, or names would pile up in the comparison.
    cProfileManager m("");
    for (std::size_t offset = 0; offset < file.bytes.size(); ++offset)
        for (int bit = 0; bit < 8; ++bit)
        {
            m.LoadProfilesFromBytes(Flip(file.bytes, offset, bit));
            std::vector<std::string> const loaded = Names(m);
            std::vector<std::string> untouched;
            // A flip in the header, below 56, touches no record, so all three must come back.
            for (int r = 0; r < 3; ++r)
                if (offset < starts[r] || offset >= starts[r + 1])
                    untouched.push_back(names[r]);
            // Keeps the loaded names that belong to untouched records, in load order. The damaged
            // record may be missing or return under a changed name, such as "Cert" for "Bert";
            // both are accepted, while a lost, doubled or misplaced neighbour is not.
            std::vector<std::string> found;
            for (std::string const& name : loaded)
                if (std::find(untouched.begin(), untouched.end(), name) != untouched.end())
                    found.push_back(name);
            EXPECT_EQ(untouched, found) << "byte " << offset << " bit " << bit << ": loaded "
                                        << ::testing::PrintToString(loaded);
        }
}

TEST(DamagedProfileFile, ACountShortOfTheRecordsKeepsThemAllAndSaysSo)
{
    ThreeProfiles const file;
    // The header claims two profiles while three records follow. The loader must read on past the
    // count instead of dropping Cleo.
    std::string const shortCount = Bytes({2}) + file.bytes.substr(4);
    TempHome home("short-count");
    std::unique_ptr<cProfileManager> m;
    std::string const errors = LoadAsFile(home, shortCount, m);
    std::vector<std::string> const all = {"Anna", "Bert", "Cleo"};
    EXPECT_EQ(all, Names(*m));
    EXPECT_NE(std::string::npos, errors.find("is damaged")) << errors;
    EXPECT_EQ(1, std::count(errors.begin(), errors.end(), '\n')) << errors;
    EXPECT_EQ(shortCount, ReadFile(home.SaveFile() + ".bak"));
    m.reset();
    // Destroying the manager saved all three with the right count, so the file equals the
    // undamaged one byte for byte.
    EXPECT_EQ(file.bytes, ReadFile(home.SaveFile()));
}

TEST(DamagedProfileFile, AFileThatCannotBeReadIsKeptAsideNotOverwritten)
{
    TempHome home("unreadable");
    std::string const path = home.SaveFile();
    // Far larger than any profile file: not read into memory at all.
    std::string const huge(16 * 1024 * 1024 + 1, '\x01');
    WriteFile(path, huge);
    ::testing::internal::CaptureStderr();
    {
        // The capture stays open past this block because loading happens in the constructor and
        // saving at the closing brace.
        cProfileManager manager(path);
        EXPECT_EQ((std::vector<std::string>{"Player"}), Names(manager));
    }
    std::string const errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, errors.find("Cannot read the profile file")) << errors;
    // The refused file is moved aside whole, and the save at the end of the block then writes the
    // 346 bytes of a default profile in its place.
    EXPECT_EQ(huge.size(), ReadFile(path + ".bak").size());
    EXPECT_EQ(346u, ReadFile(path).size());

    // A folder in the file's place stays where it is, and saving cannot
    // replace it.
    TempHome other("folder-in-place");
    std::filesystem::create_directory(other.SaveFile());
    ::testing::internal::CaptureStderr();
    {
        cProfileManager manager(other.SaveFile());
        EXPECT_EQ((std::vector<std::string>{"Player"}), Names(manager));
    }
    std::string const folderErrors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, folderErrors.find("Cannot read the profile file"));
    // The second message comes from the save at the closing brace, which is why the text is
    // collected after the block.
    EXPECT_NE(std::string::npos, folderErrors.find("Profiles not saved"));
    EXPECT_TRUE(std::filesystem::is_directory(other.SaveFile()));
}

TEST(ProfileSave, AnInterruptedSaveLeavesTheOldFileWhole)
{
    TempHome home("interrupted");
    std::string const path = home.SaveFile();
    std::string old;
    {
        cProfileManager manager(path);
        manager.GetSelectedProfile()->SetName("Kept");
        manager.SaveProfiles();
        old = ReadFile(path);
        manager.GetSelectedProfile()->SetName("Changed");
        std::string error;
        bool written = false;
        // The last argument runs once the temporary file is written and before it replaces the
        // real one. Returning false stops there, as an interruption would; the call then reports
        // failure and the old file is untouched.
        EXPECT_FALSE(Profiles::ReplaceFile(path, manager.ProfilesToBytes(), error,
                                           [&]
                                           {
                                               written = FileExists(path + ".tmp");
                                               return false;
                                           }));
        EXPECT_TRUE(written);
        EXPECT_EQ(old, ReadFile(path));
    }
    // The next save goes through as usual.
    cProfileManager reloaded(path);
    // "Changed" was saved when the first manager was destroyed, so a temporary file left by the
    // stopped attempt does not block a later save.
    EXPECT_EQ("Changed", reloaded.GetSelectedProfile()->GetName());
}

TEST(ProfileSave, ASaveThatCannotWriteKeepsTheOldFileAndSaysSo)
{
    TempHome home("unwritable");
    std::string const path = home.SaveFile();
    {
        // This block exists to put a file with the name "Kept" on disk, written as the manager is
        // destroyed.
        cProfileManager manager(path);
        manager.GetSelectedProfile()->SetName("Kept");
    }
    std::string const old = ReadFile(path);
    // The temporary file's name is taken by a folder: nothing can be written.
    std::filesystem::create_directory(path + ".tmp");
    {
        cProfileManager manager(path);
        manager.GetSelectedProfile()->SetName("Lost");
        ::testing::internal::CaptureStderr();
        manager.SaveProfiles();
        std::string const errors = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, errors.find("Profiles not saved")) << errors;
        EXPECT_EQ(old, ReadFile(path));
        // A failed save does not undo the change in memory, so a later one can still write it.
        EXPECT_EQ("Lost", manager.GetSelectedProfile()->GetName());
        // Frees the name before the manager is destroyed at the closing brace, so that its last
        // save can go through.
        std::filesystem::remove(path + ".tmp");
    }
}

TEST(ProfileSave, AMissingHomeFolderLoadsDefaultsAndReportsTheFailedSave)
{
    std::string const path = cProfileManager::SaveFilePath(TestTempPath("no-such-home").c_str());
    ::testing::internal::CaptureStderr();
    {
        // A missing folder still gives a usable default profile. The failure shows up when the
        // manager is destroyed and tries to save, so the capture has to span the block.
        cProfileManager manager(path);
        EXPECT_EQ((std::vector<std::string>{"Player"}), Names(manager));
    }
    std::string const errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, errors.find("Profiles not saved")) << errors;
}

} // namespace
