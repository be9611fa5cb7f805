// The plark list page, the chat lines and the minimap.
#include "hud_support.h"

#include "graphics/scene/Sprite.h"
#include "gui/ZBCheckBox.h"
#include "gui/ZBGrid.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"
#include "platform/GameClock.h"

#include <cmath>

using hud_test::HudTest;

TEST_F(HudTest, AListOfTwelveFillsTheFirstTwelveEntriesInTheItemsColours)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    GiveList(player, 12, 1);
    cHUD& hud = Hud();
    hud.SetPlayer(&player, 0, true);
    // The iterator moves on only in the first twelve rounds, so row n is compared with item n and
    // the end of the list is never read.
    auto it = player.mPorchlarkList.begin();
    for (int n = 0; n < 30; ++n)
    {
        GUI::ZBCheckBox* const box = hud.mPlarkListRows[n].first;
        GUI::ZBText const* const text = hud.mPlarkListRows[n].second->text();
        if (n < 12)
        {
            // Names lie five to a kind: kind 3 with variant 2 is name 3 * 5 + 2 = 17.
            int const index = it->element.kind * 5 + it->element.variant;
            EXPECT_EQ(text->text(), GameListElement::ItemNames[index]) << n;
            EXPECT_EQ(box->imageBG()->fileName(), "resources/gui/ZBCheckBoxBG.png") << n;
            EXPECT_EQ(box->isChecked(), n == 0) << n;
            ++it;
        }
        else
        {
            EXPECT_EQ(text->text(), "") << n;
            // An unused entry has the same blank picture for its box and its check mark, so
            // nothing of the box shows beside the empty text.
            EXPECT_EQ(box->imageCheck()->fileName(), "resources/gui/ZBBlankCheckBoxBG.png") << n;
            EXPECT_EQ(box->imageBG()->fileName(), "resources/gui/ZBBlankCheckBoxBG.png") << n;
            EXPECT_FALSE(box->isChecked()) << n;
        }
    }
    struct Colour
    {
        int entry;
        int r;
        int g;
        int b;
    };
    // Entries 3 and 5 hold kinds 3 and 5; entry 0 kind 0: the red, purple and
    // orange of their stations, light for the night panel.
    for (Colour const c :
         {Colour{0, 255, 110, 110}, Colour{3, 214, 140, 255}, Colour{5, 255, 162, 56}})
    {
        GUI::ZBColor const got = hud.mPlarkListRows[c.entry].second->text()->color();
        EXPECT_EQ(got.r, c.r) << c.entry;
        EXPECT_EQ(got.g, c.g) << c.entry;
        EXPECT_EQ(got.b, c.b) << c.entry;
    }
}

TEST_F(HudTest, EachGridRowHoldsThreeEntriesTenApart)
{
    cHUD& hud = Hud();
    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 3; ++k)
        {
            // Entries run down the columns, not along the rows. Row 4 with k = 2 gives entry 24,
            // whose box is in grid column 4 and whose label is in column 5.
            int const n = r + 10 * k;
            EXPECT_EQ(hud.mPlarkListGrid->widgetAt(2 * k, r), hud.mPlarkListRows[n].first) << n;
            EXPECT_EQ(hud.mPlarkListGrid->widgetAt(2 * k + 1, r), hud.mPlarkListRows[n].second)
                << n;
            EXPECT_EQ(hud.mPlarkListRows[n].first->name(),
                      "plarklist - checkbox " + std::to_string(n));
            EXPECT_EQ(hud.mPlarkListRows[n].second->name(),
                      "plarklist - label " + std::to_string(n));
        }
    EXPECT_EQ(hud.mPlarkListGrid->widgetAt(0, 10), nullptr);
}

TEST_F(HudTest, AnItemWithoutANameRowShowsNoName)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    // Variant 7 lies beyond the five names of a kind. By the index rule it would give 2 * 5 + 7 =
    // 17, the name of kind 3 with variant 2, so a check of the index alone could show a wrong
    // name.
    player.mPorchlarkList = {MakeItem(2, 7)};
    Hud().SetPlayer(&player, 0, true);
    EXPECT_EQ(Hud().mPlarkListRows[0].second->text()->text(), "");
}

// Chat tests run in steps: Say puts a chat event from id 9 into the match, Frame lets the HUD take
// it in, and Line reads back what a chat label shows. SetUp follows a player first, because an
// update with nobody followed leaves chat events unread.
class Chat : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        player = &AddPlayer(0, "Me");
        Hud().SetPlayer(player, 0, true);
    }
    void Say(std::string const& text)
    {
        Event(GameMessagesTypes::ChatText, 9, -1, std::vector<char>(text.begin(), text.end()));
    }
    void Frame()
    {
        Hud().Update(0, false);
        // The events are dropped after each update, so that one Say reaches the HUD once however
        // many frames follow.
        m_game.messages.clear();
    }
    static std::string Line(int n)
    {
        return Label("ingame - chat message " + std::to_string(n))->text()->text();
    }
    hud_test::IdlePlayer* player = nullptr;
};

TEST_F(Chat, SevenLinesInOneFrameShowTheFiveNewestOldestFirst)
{
    for (int i = 1; i <= 7; ++i)
        Say("line " + std::to_string(i));
    Frame();
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(Line(n), "line " + std::to_string(n + 3)) << n;
}

TEST_F(Chat, ALineIsShownForFiveSecondsOfGameTime)
{
    SetTime(1000);
    Say("hello");
    Frame();
    // Times are in milliseconds. The line came at 1000, so at 6000 it is exactly 5000 old and
    // still shows; one millisecond later it is gone.
    SetTime(6000);
    Frame();
    EXPECT_EQ(Line(0), "hello");
    SetTime(6001);
    Frame();
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(Line(n), "") << n;
}

TEST_F(Chat, APauseDoesNotAgeTheLines)
{
    SetTime(1000);
    Say("hello");
    Frame();
    SetTime(2000);
    // Game time stops at 2000 and goes on from there when the clock reads 60000. At 63000 it is
    // 2000 + 3000 = 5000, so the line is 4000 old and stays; by the plain clock it would be 62000
    // old.
    cTimer::GetTimer()->Pause();
    SetTime(60000);
    Frame();
    cTimer::GetTimer()->UnPause();
    SetTime(63000);
    Frame();
    EXPECT_EQ(Line(0), "hello");
}

TEST_F(Chat, TheTypingLineFollowsTheLocalPlayerOnly)
{
    // The text is put in by hand, so finding it after a frame shows that the update did not write
    // to this label.
    Label("ingame - chat buffer")->setText("kept");
    Frame();
    EXPECT_EQ(Label("ingame - chat buffer")->text()->text(), "kept");
}

TEST_F(HudTest, TheMapPutsTheLevelCentreAtThePictureCentreAndClampsToItsEdges)
{
    struct Case
    {
        double a;
        double extent;
        double size;
        double offset;
    };
    // The map covers -extent/2 to extent/2. For 50 the offset is (50 + 100) / 200 * 0.25 = 0.1875.
    // Positions beyond the low edge give 0, and those beyond the high edge stop 0.0001 short of
    // the extent, so the offset stays just under the full size.
    for (Case const c : {Case{50.0, 200.0, 0.25, 0.1875}, Case{0.0, 200.0, 0.25, 0.125},
                         Case{-500.0, 200.0, 0.25, 0.0},
                         Case{500.0, 200.0, 0.25, (200.0 - 0.0001) * 0.25 / 200.0}})
        EXPECT_NEAR(cHUD::MiniMapOffset(c.a, c.extent, c.size), c.offset, 1e-9) << c.a;
}

TEST_F(HudTest, TheArrowTurnsWithTheFollowedPlayersCamera)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    cHUD& hud = Hud();
    hud.SetMiniMap("resources/gui/minimap.png", 40.0, 40.0);
    hud.SetPlayer(&player, 0, false);
    struct Case
    {
        double heading;
        double rotation;
    };
    // The heading is in radians and the rotation in degrees, turning the other way: 450 less the
    // heading. A heading of M_PI / 2 gives 450 - 90 = 360.
    for (Case const c : {Case{0.0, 450.0}, Case{M_PI / 2, 360.0}, Case{M_PI, 270.0}})
    {
        player.mCamera.SetCameraAngle(c.heading);
        hud.UpdateMiniMap();
        EXPECT_NEAR(hud.mPlayerArrow->mSprite->m_Rotation[2], c.rotation, 1e-6) << c.heading;
    }
}

TEST_F(HudTest, TheMapKeepsOneMarkerPerOtherPlayerAndSkipsTheFollowedOne)
{
    for (int id = 0; id < 4; ++id)
        AddPlayer(id).m_Circle.center = math::vector<double, 2>(id * 5.0, 0.0);
    m_players[2]->mCamera.SetCameraAngle(M_PI / 2);
    cHUD& hud = Hud();
    // A zero or negative extent is replaced by 1. The extent is what a position is divided by on
    // the map, so zero must not get through.
    hud.SetMiniMap("resources/gui/minimap.png", 0.0, -5.0);
    EXPECT_DOUBLE_EQ(hud.mMiniMapWidth, 1.0);
    EXPECT_DOUBLE_EQ(hud.mMiniMapHeight, 1.0);
    hud.SetMiniMap("resources/gui/minimap.png", 40.0, 40.0);
    ASSERT_EQ(hud.mOtherArrows.size(), 3u);
    m_players[1]->mEffectFlags = 4;
    // The followed player changes after the three markers were made, so the update has to match
    // them anew to the players who are left.
    hud.SetPlayer(m_players[1].get(), 1, false);
    hud.UpdateMiniMap();
    // Markers follow players 0, 2 and 3; the second one turns like player 2.
    auto marker = std::next(hud.mOtherArrows.begin());
    // Player 2 looks along M_PI / 2, which gives 450 - 90 = 360; the other players' cameras were
    // not turned, so a marker paired with the wrong one shows up here.
    EXPECT_NEAR((*marker)->mSprite->m_Rotation[2], 360.0, 1e-6);
    EXPECT_DOUBLE_EQ((*marker)->mSprite->m_Position[2], 45.0);
}

TEST_F(HudTest, TheComposedMapGetsItsDotsOnlyUnderTheSmores)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    m_game.stations = {{0.0, 0.0}, {-20.0, -20.0}, {20.0, 20.0}};
    m_game.doors = {{5.0, 5.0}};
    cHUD& hud = Hud();
    hud.SetMiniMap("resources/gui/minimap.png", 40.0, 40.0);
    hud.SetPlayer(&player, 0, true);
    GUI::ZBImage* const bare = Label("ingame - minimap lbl")->image();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->name(), "Minimap");
    player.mEffectFlags = 4;
    // The log is emptied so that the count below covers this one refresh and not the map's setup.
    m_graphics->m_Calls.clear();
    hud.RefreshMiniMap();
    EXPECT_EQ(Label("ingame - minimap lbl")->image()->name(), "Minimap");
    int sorts = 0;
    for (std::string const& c : m_graphics->m_Calls)
        sorts += c == "UpdateScreenSprites";
    // Three stations and a door are on the map, yet the screen sprites are updated once for the
    // whole picture, not once for each dot.
    EXPECT_EQ(sorts, 1);
}

TEST_F(HudTest, WithoutTheMapLabelOnlyTheExtentIsSet)
{
    // The menu goes before the HUD is first asked for, so the map label is missing from the start.
    // The extent must still be stored, and a refresh must cope with having no label to draw into.
    GUI::ZBMenu::DestroyMenu();
    hud_test::IdlePlayer& player = AddPlayer(0);
    cHUD& hud = Hud();
    hud.SetMiniMap("resources/gui/minimap.png", 30.0, 20.0);
    EXPECT_DOUBLE_EQ(hud.mMiniMapWidth, 30.0);
    EXPECT_EQ(hud.mMiniMapImage, nullptr);
    hud.SetPlayer(&player, 0, true);
    EXPECT_NO_THROW(hud.RefreshMiniMap());
}
