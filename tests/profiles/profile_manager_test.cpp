// The profile manager: adding, selecting and deleting profiles, and applying
// the settings and the selected profile to the renderer, the game, the
// sound listener, the input manager and the window.
#include "profile_test_support.h"

#include "graphics/null/NullGraphics.h"
#include "support/FakeInput.h"
#include "support/SizedWindow.h"
#include "platform/InputMgr.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace profile_test;

// A manager that never touches a file, holding profiles of these names.
std::unique_ptr<cProfileManager> WithProfiles(std::vector<std::string> const& names)
{
    auto m = std::make_unique<cProfileManager>("");
    // The manager already holds one selected profile when it is made, so the first name goes to
    // that one and the others are added behind it. {"A", "B", "C"} renames one profile and adds
    // two. The list must hold at least one name, since front() reads it unchecked.
    m->GetSelectedProfile()->SetName(names.front());
    for (std::size_t i = 1; i < names.size(); ++i)
        m->AddProfile()->SetName(names[i]);
    return m;
}

// A profile that is added gets the default name "Player", goes to the end of the list and leaves
// both the selected and the default profile as they were.
TEST(ProfileList, AddingKeepsTheSelectionAndPutsTheNewProfileLast)
{
    auto m = WithProfiles({"A"});
    cProfile* const added = m->AddProfile();
    EXPECT_EQ("Player", added->GetName());
    EXPECT_EQ(added, m->GetProfiles().back());
    EXPECT_EQ("A", m->GetSelectedProfile()->GetName());
    EXPECT_EQ("A", m->GetDefaultProfile()->GetName());
}

// The list is never left empty here: removing its last entry puts a fresh default profile in its
// place, so {"Only"} becomes {"Player"} and GetSelectedProfile still has something to return.
TEST(ProfileList, DeletingTheOnlyProfileLeavesANewPlayerSelected)
{
    auto m = WithProfiles({"Only"});
    m->DeleteProfile("Only");
    EXPECT_EQ((std::vector<std::string>{"Player"}), Names(*m));
    EXPECT_EQ("Player", m->GetSelectedProfile()->GetName());
}

TEST(ProfileList, DeletingAnyProfileSelectsTheFirst)
{
    auto m = WithProfiles({"A", "B", "C"});
    // C is selected so that the move can be seen. Deleting B removes neither the selected profile
    // nor the first one, yet the selection goes from C back to A.
    m->SetSelectedProfile("C");
    m->DeleteProfile("B");
    EXPECT_EQ((std::vector<std::string>{"A", "C"}), Names(*m));
    EXPECT_EQ("A", m->GetSelectedProfile()->GetName());
}

// Names must match exactly: "b" differs from "B" in case and "A " from "A" by a trailing space, so
// neither finds a profile. C is selected beforehand because a failed delete that still reset the
// selection would show as A.
TEST(ProfileList, AnUnknownNameThrowsAndChangesNothing)
{
    auto m = WithProfiles({"A", "B", "C"});
    m->SetSelectedProfile("C");
    EXPECT_THROW(m->DeleteProfile("b"), NO_PROFILE);
    EXPECT_THROW(m->SetSelectedProfile("D"), NO_PROFILE);
    EXPECT_THROW(m->GetProfile("A "), NO_PROFILE);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Names(*m));
    EXPECT_EQ("C", m->GetSelectedProfile()->GetName());
}

TEST(ProfileList, ANameSharedByTwoProfilesFindsTheOlder)
{
    auto m = WithProfiles({"A", "Twin", "Twin"});
    // The second entry is the twin added first. Comparing pointers is the one way to tell the
    // twins apart, since their names are equal.
    cProfile* const older = *std::next(m->GetProfiles().begin());
    m->SetSelectedProfile("Twin");
    EXPECT_EQ(older, m->GetSelectedProfile());
    EXPECT_EQ(older, m->GetProfile("Twin"));
}

// Counts the full-screen switches it is asked for.
class RecordingWindow : public sized_window::SizedWindow
{
public:
    // The size of a game window that was never sized.
    RecordingWindow() : SizedWindow(640, 480) {}
    // Accepts a new size without keeping it; these tests look just at the full-screen requests.
    bool SetWindowSize(int, int) override { return true; }
    bool SetFullScreen(bool on) override
    {
        // Keeps the requests in order, repeats included, so a test sees both the values and how
        // often the window was asked.
        fullScreen.push_back(on);
        return true;
    }
    std::vector<bool> fullScreen;
};

class ApplyingSettings : public ::testing::Test
{
protected:
    void SetUp() override { renderer = Render::NullGraphics::Create(); }
    void TearDown() override
    {
        Input::cInputMgr::DeleteInputMgr();
        Render::Graphics::Destroy();
    }
    Render::NullGraphics* renderer = nullptr;
    RecordingWindow window;
    FakeInput sdl;
    cProfileManager manager{""};
};

TEST_F(ApplyingSettings, UpdateSpeedSetsTheNetworkRate)
{
    // The game installs itself as the port when constructed and removes itself when destroyed, so
    // it has to exist before UpdateGame is called.
    FakeGame game;
    struct Case
    {
        int speed;
        int rate;
    };
    // Speed 2 gives 100 updates per second, 1 gives 50 and 0 gives 25. The last case, 7, is none
    // of these three speeds and must fall back to the slowest rate, 25.
    for (Case const c : {Case{2, 100}, Case{1, 50}, Case{0, 25}, Case{7, 25}})
    {
        manager.SetNetworkUpdateSpeed(static_cast<cProfileManager::LEVEL>(c.speed));
        manager.UpdateGame();
        // back() on an empty vector is undefined, so the test stops here if the update sent no
        // rate.
        ASSERT_FALSE(game.rates.empty());
        EXPECT_EQ(c.rate, game.rates.back()) << "speed " << c.speed;
    }
}

TEST_F(ApplyingSettings, ModelDetailChoosesImageSizeAndCompression)
{
    struct Case
    {
        cProfileManager::LEVEL detail;
        bool fullSize;
        bool compressed;
    };
    // The two switches change at different steps: full-size images come on from LOW to MEDIUM, and
    // compression goes off from MEDIUM to HIGH. MEDIUM is therefore the case that tells them
    // apart.
    for (Case const c :
         {Case{cProfileManager::LOW, false, true}, Case{cProfileManager::MEDIUM, true, true},
          Case{cProfileManager::HIGH, true, false}})
    {
        manager.SetModelDetail(c.detail);
        manager.UpdateGame();
        EXPECT_EQ(c.fullSize, renderer->UsingFullSizeImages()) << "detail " << c.detail;
        EXPECT_EQ(c.compressed, renderer->UsingTextureCompression()) << "detail " << c.detail;
    }
}

TEST_F(ApplyingSettings, RendererSwitchesAndFullScreenFollowTheSettings)
{
    manager.SetParticles(false);
    manager.SetInterpolation(false);
    manager.SetMipmapping(false);
    manager.SetFullscreen(false);
    manager.UpdateGame();
    EXPECT_FALSE(renderer->UsingParticles());
    EXPECT_FALSE(renderer->UsingInterpolation());
    EXPECT_FALSE(renderer->UsingMipMapping());
    // One update makes exactly one full-screen request. The second update below adds one more,
    // which gives {false, true}; the setters on their own add nothing.
    EXPECT_EQ((std::vector<bool>{false}), window.fullScreen);
    manager.SetParticles(true);
    manager.SetFullscreen(true);
    manager.UpdateGame();
    EXPECT_TRUE(renderer->UsingParticles());
    EXPECT_EQ((std::vector<bool>{false, true}), window.fullScreen);
}

// The volume is a percentage divided by 100, so 250 becomes a gain of 2.5 and is not cut off at 1.
// The music volume of 37 is set to show that it does not end up among the effects gains.
TEST_F(ApplyingSettings, TheEffectsVolumeIsTheListenerGain)
{
    RecordingSound sound;
    for (unsigned int volume : {250u, 100u, 0u})
    {
        manager.SetSoundEffectsVolume(volume);
        manager.SetMusicVolume(37);
        manager.UpdateGame();
    }
    EXPECT_EQ((std::vector<float>{2.5f, 1.0f, 0.0f}), sound.gains);
}

TEST_F(ApplyingSettings, EachVolumeGoesToItsOwnSoundsAndAgainOnAProfileChange)
{
    RecordingSound sound;
    manager.AddProfile()->SetName("Second");
    manager.SetSoundEffectsVolume(0);
    manager.SetMusicVolume(80);
    // This records 0.0 for the effects and 0.8 for the music. The volumes set afterwards reach the
    // sound port through the profile change alone, as 0.6 and 0.2, with no second UpdateGame.
    manager.UpdateGame();
    manager.SetSoundEffectsVolume(60);
    manager.SetMusicVolume(20);
    manager.SetSelectedProfile("Second");
    EXPECT_EQ((std::vector<float>{0.0f, 0.6f}), sound.gains);
    EXPECT_EQ((std::vector<float>{0.8f, 0.2f}), sound.music);
}

TEST_F(ApplyingSettings, WithNoSoundDeviceTheWindowIsStillReached)
{
    RecordingSound sound;
    // From here on the effects gain throws NoSound. UpdateGame has to contain that and still pass
    // on the other settings: the window gets its request and the game its rate, 100, which is the
    // default since no speed is set here.
    sound.noDevice = true;
    FakeGame game;
    manager.SetFullscreen(false);
    EXPECT_NO_THROW(manager.UpdateGame());
    EXPECT_EQ((std::vector<bool>{false}), window.fullScreen);
    EXPECT_EQ((std::vector<int>{100}), game.rates);
}

TEST_F(ApplyingSettings, TheSelectedProfilesBindingsDriveTheGamesActions)
{
    FakeGame game;
    manager.AddProfile()->SetName("Pad");
    cProfile* const pad = manager.GetProfile("Pad");
    // The default boost is the space bar, as the end of this test shows, so finding B on the boost
    // signal proves that the binding came from the Pad profile.
    Input::cKeyButtonEvent button(SDLK_b, true);
    pad->SetBoost(&button);
    manager.SetSelectedProfile("Pad");
    Input::cInputMgr* const input = Input::cInputMgr::GetInputMgr();
    auto const boost = input->GetBindings(&game.signals[Profiles::ProfileGamePort::Boost]);
    ASSERT_EQ(1u, boost.size());
    EXPECT_TRUE(button == *boost.front());
    // The input manager binds its own events, never the profile's.
    EXPECT_NE(static_cast<Input::cInputEvent*>(pad->GetBoost()), boost.front());
    // Forward was never set on Pad, so this checks that bindings left at their defaults are
    // applied as well.
    auto const forward = input->GetBindings(&game.signals[Profiles::ProfileGamePort::MoveForward]);
    ASSERT_EQ(1u, forward.size());
    EXPECT_TRUE(*forward.front() == *pad->GetMoveForward());

    // Selecting the other profile drops the first one's bindings.
    manager.SetSelectedProfile("Player");
    // Selecting has already applied the bindings, and this applies them again. The count of one
    // below shows that a repeated update replaces bindings and does not pile them up.
    manager.UpdateGame();
    auto const after = input->GetBindings(&game.signals[Profiles::ProfileGamePort::Boost]);
    ASSERT_EQ(1u, after.size());
    Input::cKeyButtonEvent space(SDLK_SPACE, true);
    EXPECT_TRUE(*after.front() == space);
}

} // namespace
