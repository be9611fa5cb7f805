// The frame's game events as the HUD shows them.
#include "hud_support.h"

#include "game/EffectTimerEvent.h"
#include "game/hud/HUDEffect.h"
#include "game/hud/LeaderBoardEffect.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBProgressBar.h"
#include "gui/ZBText.h"
#include "platform/PresentationRandom.h"

#include <ostream>
#include <cstdlib>

using hud_test::HudTest;

namespace
{
// Two players take part: 3, whom the HUD follows, and 5, the other one. An event with id 3 thus
// concerns the screen under test, and one with id 5 mostly serves to show that the HUD tells them
// apart.
class Events : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        followed = &AddPlayer(3, "Me");
        other = &AddPlayer(5, "You");
        GiveList(*followed, 10);
        GiveList(*other, 10);
        Hud().SetPlayer(followed, 3, true);
        // A fixed seed, because the splash positions are drawn at random and one test compares
        // them with exact numbers.
        std::srand(1);
    }

    // Reads this frame's events and empties the list, as the game does.
    void Frame()
    {
        Hud().Update(0, false);
        // Handling the events does not empty the list. Tests that call HandleGameMessages directly
        // have to clear it themselves before a second call, or the earlier events are shown again.
        m_game.messages.clear();
    }

    hud_test::IdlePlayer* followed = nullptr;
    hud_test::IdlePlayer* other = nullptr;
};

std::string ChatLabel(int n)
{
    return "ingame - chat message " + std::to_string(n);
}
} // namespace

TEST_F(Events, ACreamPieSplashesTenPiesInTwoRows)
{
    Event(GagHit, 5, CreamPie, {3});
    // Cleared after the setup so that the sprite sorts counted at the end come from handling this
    // one event.
    m_graphics->m_Calls.clear();
    Hud().HandleGameMessages();
    std::vector<HUDEffect*> const pies = [this]
    {
        std::vector<HUDEffect*> out;
        for (HUDEffect* e : Hud().mEffects)
            out.push_back(e);
        return out;
    }();
    ASSERT_EQ(pies.size(), 10u);
    struct Splash
    {
        int kind;
        float x;
        float y;
    };
    // The first three splashes that follow from the seed in SetUp. A draw added, removed or moved
    // ahead of them in the pie code shifts these numbers, even if the splashes still look right.
    Splash const first[] = {{6, -0.554f, -3.183f}, {6, 3.762f, -2.933f}, {5, -5.57f, -3.433f}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pies[i]->mKind, first[i].kind) << i;
        EXPECT_NEAR(pies[i]->mTargetX, first[i].x, 1e-3) << i;
        EXPECT_NEAR(pies[i]->mTargetY, first[i].y, 1e-3) << i;
        EXPECT_FLOAT_EQ(pies[i]->mStartX, pies[i]->mTargetX) << i;
    }
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_TRUE(pies[i]->mKind == 5 || pies[i]->mKind == 6);
        // The first five pies form the lower row, with negative y, and the last five the upper
        // one.
        EXPECT_EQ(pies[i]->mTargetY < 0.0f, i < 5) << i;
    }
    int sorts = 0;
    for (std::string const& c : m_graphics->m_Calls)
        sorts += c == "UpdateScreenSprites";
    // The sprites are sorted once for the whole batch, not once for each of the ten pies.
    EXPECT_EQ(sorts, 1);
}

TEST_F(Events, AnIdRepeatedInAPayloadGivesOneSetOfEffects)
{
    // The payload is a list of the players hit, and here it names player 3 ten thousand times.
    // Handled once per byte, the pie alone would queue 100000 effects.
    Event(GagHit, 5, CreamPie, std::vector<char>(10000, 3));
    Event(LastItemCollected, 5, -1, std::vector<char>(10000, 3));
    Hud().HandleGameMessages();
    // Ten pies, the last-item text and one snake can.
    EXPECT_EQ(Hud().mEffects.size(), 12u);
}

TEST_F(Events, TheWinnerSeesYouWinAndEveryoneElseYouLose)
{
    Event(RoundWon, 3, 0);
    Hud().HandleGameMessages();
    ASSERT_EQ(Hud().mEffects.size(), 1u);
    EXPECT_EQ(Hud().mEffects.back()->mKind, HUDEffect::YouWin);
    // Without this the first win would be handled again and the queue would hold three effects
    // instead of two.
    m_game.messages.clear();
    Event(RoundWon, 5, 0);
    Hud().HandleGameMessages();
    ASSERT_EQ(Hud().mEffects.size(), 2u);
    EXPECT_EQ(Hud().mEffects.back()->mKind, HUDEffect::YouLose);
}

TEST_F(Events, AChatLineFromAnUnknownSenderShowsTheTextAlone)
{
    // Nobody with id 9 was added, so there is no name to put in front. Both lines come in one
    // frame and fill the labels from 0 in order of arrival; a label without a line stays empty.
    Event(ChatText, 9, -1, {'t', 'e', 'x', 't'});
    Event(ChatText, 5, -1, {'h', 'i'});
    Frame();
    EXPECT_EQ(Label(ChatLabel(0))->text()->text(), "text");
    EXPECT_EQ(Label(ChatLabel(1))->text()->text(), "You: hi");
    EXPECT_EQ(Label(ChatLabel(2))->text()->text(), "");
}

TEST_F(Events, AnOverlongChatLineIsCut)
{
    Event(ChatText, 9, -1, std::vector<char>(5000, 'x'));
    Frame();
    // Id 9 has no player and hence no name, so the length compared here is that of the text alone,
    // cut from 5000 characters to the limit.
    EXPECT_EQ(Hud().mChatMessages.back().mText.size(), cHUD::MaxChatText);
}

struct TrickCase
{
    int trick;
    std::vector<char> data;
    std::size_t effects;
};

void PrintTo(TrickCase const& c, std::ostream* os)
{
    *os << "trick " << c.trick << " with " << c.data.size() << " data bytes, " << c.effects
        << " effects";
}

class TrickEvents : public Events, public ::testing::WithParamInterface<TrickCase>
{
};

TEST_P(TrickEvents, JunkFliesInOnlyForAnAffectedPlayerWithAFreeSlot)
{
    Event(TrickPlayed, 5, GetParam().trick, GetParam().data);
    Hud().HandleGameMessages();
    EXPECT_EQ(Hud().mEffects.size(), GetParam().effects);
}

// Tricks 0 and 4 give one effect whoever is hit, and a second one when the followed player 3 is
// among the affected ids between the first and the last byte. In {3, 5, 3} only the 5 is such an
// id, so the count stays at one, and payloads too short to hold an id give one as well. Tricks 5
// and -7 give nothing even though 3 is in their data.
INSTANTIATE_TEST_SUITE_P(
    Payloads, TrickEvents,
    ::testing::Values(TrickCase{4, {0, 3, 5, 2}, 2u}, // door, followed, other, count
                      TrickCase{4, {3, 5, 3}, 1u},    // door and count equal the id
                      TrickCase{4, {3}, 1u}, TrickCase{4, {}, 1u}, TrickCase{0, {1}, 1u},
                      TrickCase{5, {0, 3}, 0u}, TrickCase{-7, {0, 3}, 0u}));

TEST_F(Events, EventsAboutOtherPlayersOrOfUnknownKindsShowNothing)
{
    // The first three events would show something if they were for player 3. The reserved and
    // unknown kinds do name player 3, and so do the last two, but gag 9 and treat 42 have nothing
    // to show.
    Event(TreatGiven, 5, 7);
    Event(ItemCollected, 5, hud_test::ItemByte(0, 0));
    Event(GagPickedUp, 5, 1);
    Event(Reserved3, 3, 0);
    Event(SearchSequenceSet, 3, 0);
    Event(Reserved17, 3, 0);
    Event(InventoriesExchanged, 3, 0);
    Event(static_cast<GameMessagesTypes>(31), 3, 0, {1, 2, 3});
    Event(GagHit, 5, 9, {3, 3});
    Event(TreatGiven, 3, 42);
    Hud().HandleGameMessages();
    EXPECT_TRUE(Hud().mEffects.empty());
}

TEST_F(Events, AGoldItemFliesAndSaysSo)
{
    // The cast keeps the packed item within 0 to 255, so a byte with its top bit set does not
    // arrive as a negative number.
    Event(ItemCollected, 3, static_cast<unsigned char>(hud_test::ItemByte(0, 8)));
    Hud().HandleGameMessages();
    ASSERT_EQ(Hud().mEffects.size(), 2u);
    EXPECT_EQ(Hud().mEffects.front()->mKind, HUDEffect::GoldItemToSlot);
    EXPECT_EQ(Hud().mEffects.back()->mKind, HUDEffect::TextMessage);
}

TEST_F(Events, TheWhoopieCushionLooksAtItsFirstByteOnly)
{
    // Player 3 is in the payload but not in front, so nothing flies. The pie, by contrast, looks
    // through the whole list.
    Event(GagHit, 5, WhoopieCushion, {5, 3});
    Hud().HandleGameMessages();
    EXPECT_TRUE(Hud().mEffects.empty());
    m_game.messages.clear();
    Event(GagHit, 5, WhoopieCushion, {3});
    Hud().HandleGameMessages();
    ASSERT_EQ(Hud().mEffects.size(), 1u);
    EXPECT_EQ(Hud().mEffects.front()->mKind, HUDEffect::JunkToSlot);
    // The name is compared as it was put together, with the "items/../" left in it: the junk
    // picture's path is not shortened.
    EXPECT_EQ(Hud().mEffects.front()->mImage->fileName(), "resources/gui/items/../gag-whoopie.png");
}

TEST_F(Events, ABagOfCoalNeedsTheIdBeforeTheLastByte)
{
    // The last byte is not searched for ids. In {3} the only byte is the last one, so player 3
    // does not count as hit; in {3, 0} the 3 comes before it and does.
    Event(GagHit, 5, BagOCoal, {3});
    Hud().HandleGameMessages();
    EXPECT_TRUE(Hud().mEffects.empty());
    m_game.messages.clear();
    Event(GagHit, 5, BagOCoal, {3, 0});
    Hud().HandleGameMessages();
    ASSERT_EQ(Hud().mEffects.size(), 1u);
    EXPECT_EQ(Hud().mEffects.front()->mImage->fileName(), "resources/gui/gag-bagocoal.png");
}

TEST_F(Events, ATreatStartsItsPictureAndItsTimerIcon)
{
    followed->mEffectFlags = 4;
    EffectTimerEvent* const timer = new EffectTimerEvent(120000, GameMessage(TreatGiven, 3, 7));
    Util::TimerObject timers;
    timers.AddTimerEvent(timer);
    // The icon takes its length from the running timer event, here 120000 ms, so the timers must
    // be in place before the treat is handled.
    m_game.timers = &timers;
    Event(TreatGiven, 3, 7);
    Hud().HandleGameMessages();
    ASSERT_EQ(Hud().mEffects.size(), 1u);
    EXPECT_EQ(Hud().mEffects.front()->mKind, HUDEffect::SmoresTreat);
    GUI::ZBPoint const map = Hud().GetWidgetPosition("ingame - minimap lbl");
    EXPECT_FLOAT_EQ(Hud().mEffects.front()->mTargetX, map.x);
    ASSERT_NE(Hud().mEffectTimers[EffectSmores], nullptr);
    EXPECT_EQ(Hud().mEffectTimers[EffectSmores]->mTimerDuration, 120000);
    // timers is a local object, so the game must not keep its address past the end of this test.
    m_game.timers = nullptr;
}

TEST_F(Events, APeppermintRemovesTheEclipseAndWhipperIcons)
{
    m_game.eclipsed = 3;
    followed->mControlsMessed = true;
    followed->mEffectFlags = 2;
    // Builds the icons from the present state of game and player, without an event, so that there
    // is something for the peppermint to remove.
    Hud().InitalizeAllEffectTimers();
    ASSERT_NE(Hud().mEffectTimers[EffectEclipse], nullptr);
    ASSERT_NE(Hud().mEffectTimers[EffectWhipper], nullptr);
    ASSERT_NE(Hud().mEffectTimers[EffectPeppermint], nullptr);
    // The eclipse and the messed controls stay set in the test's state, so it is the event itself
    // that takes the two icons away. The peppermint's own icon remains because the player still
    // holds that effect.
    Event(TreatGiven, 3, 6);
    Hud().HandleGameMessages();
    EXPECT_EQ(Hud().mEffectTimers[EffectEclipse], nullptr);
    EXPECT_EQ(Hud().mEffectTimers[EffectWhipper], nullptr);
    EXPECT_NE(Hud().mEffectTimers[EffectPeppermint], nullptr);
}

TEST_F(Events, TimerIconsStandInARowOverTheBoostBar)
{
    followed->mEffectFlags = 1 | 8;
    Hud().InitalizeAllEffectTimers();
    HUDEffect* const pop = Hud().mEffectTimers[EffectBottleOPop];
    HUDEffect* const lolly = Hud().mEffectTimers[EffectLollipop];
    ASSERT_NE(pop, nullptr);
    ASSERT_NE(lolly, nullptr);
    EXPECT_EQ(Hud().mEffectTimers[EffectCreamPie], nullptr);
    EXPECT_FLOAT_EQ(pop->mTargetY, lolly->mTargetY);
    // The two icons stand three places apart in the row, so a third of their distance is one
    // place. It has to be positive: the row runs from left to right.
    float const seventh = (lolly->mTargetX - pop->mTargetX) / 3.0f;
    EXPECT_GT(seventh, 0.0f);
    EXPECT_EQ(pop->mImage->fileName(), "resources/gui/timer/bottleo'pop small.png");
}

TEST_F(Events, ItemsDeliveredByAnyoneReRankTheBoard)
{
    // The board needs its entries first; the delivery then only gives them new places, counted
    // from 0. Player 5 is not the one followed, and still the order changes.
    Hud().SetupLeaderBoard();
    GiveList(*other, 10, 4);
    Event(ItemsDelivered, 5, 0);
    Hud().HandleGameMessages();
    EXPECT_EQ(Hud().mLeaderBoard[5]->mPlace, 0);
    EXPECT_EQ(Hud().mLeaderBoard[3]->mPlace, 1);
}

TEST_F(Events, SearchResultsEndTheRow)
{
    followed->mSearchSequence = {0, 1, 2};
    followed->mSequencePosition = 0;
    // This frame builds the row of three keys from the player's search sequence. The result event
    // then has something to end: the shown position falls back to -1 and one sound is played.
    Frame();
    ASSERT_EQ(Hud().mSequenceDisplayer.Effects().size(), 3u);
    Event(SearchResult, 3, 1);
    Hud().HandleGameMessages();
    EXPECT_EQ(Hud().mSequenceDisplayer.ShownPosition(), -1);
    EXPECT_EQ(m_sounds.size(), 1u);
}

namespace
{
// An effect of the queue that ends at the next update.
HUDEffect* Landed(int kind, std::string const& picture)
{
    HUDEffect* const effect =
        new HUDEffect(static_cast<HUDEffect::HUDEffectKind>(kind), picture, 0);
    // Switches by hand instead of passing time, and stops at the very phase that counts as the
    // end. Do not use it for a kind that never ends, such as the prompt: this loop would not
    // return.
    while (!effect->IsEventOver())
        effect->SwitchType();
    return effect;
}
} // namespace

TEST_F(Events, ALandedPeppermintDropsTheQueueWithoutTheirReactions)
{
    cHUD& hud = Hud();
    auto* const whoopie = static_cast<Render::NullParticleGenerator*>(hud.mWhoopieParticles);
    // The peppermint is put in first, so the gag and the prompt are still behind it when it lands.
    // The prompt would never end by itself, so an empty queue shows that the rest was dropped and
    // did not run out.
    hud.mEffects.push_back(Landed(HUDEffect::PeppermintTreat, "resources/gui/peppermint.png"));
    hud.AddGag(0, WhipperSnapper);
    hud.AddPressAnyKey();
    // Taken just before HandleEffects, so that any burst set off by the dropped gag would show as
    // a longer list of calls.
    std::size_t const bursts = whoopie->m_Calls.size();
    hud.HandleEffects(10);
    EXPECT_TRUE(hud.mEffects.empty());
    EXPECT_EQ(whoopie->m_Calls.size(), bursts);
    auto* const star = static_cast<Render::NullParticleGenerator*>(hud.mStarParticles);
    ASSERT_FALSE(star->m_Calls.empty());
    EXPECT_EQ(star->m_Calls.back(), "CreateExplosion 600 75 0.1 0 0 0");
}

TEST_F(Events, ALandedBottleOPopTurnsTheBarYellow)
{
    cHUD& hud = Hud();
    // Set beforehand so that the test can see the landing reset it along with the change of colour
    // to full red and green without blue.
    hud.mBoostFull = true;
    hud.mEffects.push_back(Landed(HUDEffect::BottleOPopTreat, "resources/gui/bottleo'pop.png"));
    hud.HandleEffects(10);
    hud_test::Tint const tint = hud_test::TintOf(Bar());
    EXPECT_TRUE(tint.on);
    EXPECT_EQ(tint.r, 255);
    EXPECT_EQ(tint.g, 255);
    EXPECT_EQ(tint.b, 0);
    EXPECT_FALSE(hud.mBoostFull);
}

TEST_F(Events, AnItemLandingNeverShowsMoreSlotsThanTheInventoryHolds)
{
    cHUD& hud = Hud();
    // Nothing has been put into the followed player's inventory, so neither the plain nor the gold
    // landing may raise the count, though both effects are still removed.
    hud.mItemsShown = 0;
    hud.mEffects.push_back(Landed(HUDEffect::ItemToSlot, "resources/gui/items/clawhammer.png"));
    hud.mEffects.push_back(
        Landed(HUDEffect::GoldItemToSlot, "resources/gui/items/Gold-clawhammer.png"));
    hud.HandleEffects(10);
    EXPECT_EQ(hud.mItemsShown, 0);
    EXPECT_TRUE(hud.mEffects.empty());
}

TEST_F(Events, APiesColumnsComeInTheirOrderWhateverTheDraws)
{
    double const S = Render::Texture::SpriteObject::Screen_Size;
    int const columns[] = {2, 4, 0, 1, 3, 4, 3, 1, 0, 2};
    for (unsigned seed : {1u, 2u, 99u})
    {
        std::srand(seed);
        Event(GagHit, 5, CreamPie, {3});
        Hud().HandleGameMessages();
        m_game.messages.clear();
        ASSERT_EQ(Hud().mEffects.size(), 10u);
        int i = 0;
        for (HUDEffect const* pie : Hud().mEffects)
        {
            // A column is S/5 wide and a splash lies 0 to 0.9 into its own
            // (0.05 keeps a splash at its column's left edge off the line).
            int const column = static_cast<int>((pie->mTargetX + S * 0.5 + 0.05) / (S / 5));
            EXPECT_EQ(column, columns[i]) << "splash " << i << ", seed " << seed;
            ++i;
        }
        // The queue holds plain pointers, so they are deleted before it is cleared; clearing alone
        // would leak them. The next seed then starts with an empty queue and again finds exactly
        // ten.
        for (HUDEffect* pie : Hud().mEffects)
            delete pie;
        Hud().mEffects.clear();
    }
}

TEST_F(Events, TimerIconsSitHalfwayBetweenTheGagLabelAndTheBoostBarEachInItsSeventh)
{
    m_game.eclipsed = 3;
    followed->mControlsMessed = true;
    followed->mEffectFlags = 1 | 2 | 4 | 8;
    Hud().InitalizeAllEffectTimers();
    double const S = Render::Texture::SpriteObject::Screen_Size;
    GUI::ZBLabel const* const gag = Label("ingame - cur gag lbl");
    GUI::ZBProgressBar const* const bar = Bar();
    ASSERT_NE(gag, nullptr);
    ASSERT_NE(bar, nullptr);
    // Window fractions, y downwards: the row's centre line.
    double const gagBottom = gag->absolutePosition().y + gag->height();
    double const barTop = bar->absolutePosition().y;
    // The row lies between the two widgets, so the halfway line only makes sense if the label ends
    // above the bar. Since y grows downwards here, above means smaller.
    ASSERT_LT(gagBottom, barTop);
    double const rowY = (gagBottom + barTop) / 2.0;
    // Index 4 is left out because the states set above give it no icon to look at.
    for (int ev : {0, 1, 2, 3, 5, 6})
    {
        HUDEffect const* const icon = Hud().mEffectTimers[ev];
        ASSERT_NE(icon, nullptr) << ev;
        double const x = bar->absolutePosition().x + bar->width() * (ev + 0.5) / 7.0;
        // Window fractions run from 0 to 1 with y down, sprite positions from -S/2 to S/2 with y
        // up. A fraction of 0.5 is 0 on both axes, and 0.25 is -S/4 across but +S/4 in height.
        EXPECT_NEAR(icon->mTargetX, x * S - S / 2, 1e-4) << ev;
        EXPECT_NEAR(icon->mTargetY, S / 2 - rowY * S, 1e-4) << ev;
    }
}

TEST_F(Events, JunkAndASnakeCanLandingRefreshTheWholeHud)
{
    struct Case
    {
        int kind;
        char const* picture;
        bool refreshes;
    };
    for (Case const c : {Case{HUDEffect::JunkToSlot, "resources/gui/garbagebag.png", true},
                         Case{HUDEffect::SnakeCanHit, "resources/gui/gag-snakecan.png", true},
                         Case{HUDEffect::WhipperHit, "resources/gui/gag-whipsnap.png", false},
                         Case{HUDEffect::TreatPicture, "resources/gui/lollipop.png", false}})
    {
        // Each round first puts the empty gag picture back on the label; otherwise the refresh of
        // an earlier case would make the later ones look refreshed too.
        followed->mCurGag = NoGag;
        Hud().UpdateCurrentGag();
        // The gag changed without an event: only a complete refresh shows it.
        followed->mCurGag = BagOCoal;
        Hud().mEffects.push_back(Landed(c.kind, c.picture));
        // From here on a sort can only come from the landing, which is how a complete refresh is
        // told from the mere removal of an effect.
        m_graphics->m_Calls.clear();
        Hud().HandleEffects(10);
        EXPECT_TRUE(Hud().mEffects.empty()) << c.kind;
        EXPECT_EQ(PictureOf("ingame - cur gag lbl"),
                  c.refreshes ? "resources/gui/gag-bagocoal.png" : "resources/gui/gag-none.png")
            << c.kind;
        int sorts = 0;
        for (std::string const& call : m_graphics->m_Calls)
            sorts += call == "UpdateScreenSprites";
        EXPECT_EQ(sorts > 0, c.refreshes) << c.kind;
    }
}

TEST_F(Events, KeptApartAPieAndATumblingKeyLeaveTheMatchsRandAlone)
{
    std::srand(5);
    // The value the match would draw first after this seed. Seeding again rewinds the sequence, so
    // a single draw by the HUD from std::rand would make the last check see a later value.
    int const next = std::rand();
    std::srand(5);
    Platform::PresentationRandom::KeepApart(9);
    Event(GagHit, 5, CreamPie, {3});
    followed->mSearchSequence = {0, 1, 2};
    followed->mSequencePosition = 0;
    Frame();
    Event(SearchResult, 3, 1); // a wrong key
    Frame();
    // Read while the presentation still has its own generator. More than 30 draws prove that the
    // pie and the key did use random numbers, so the untouched match sequence is not just the
    // result of nothing being drawn.
    long const draws = Platform::PresentationRandom::Draws();
    Platform::PresentationRandom::Share();
    EXPECT_EQ(Hud().mEffects.size(), 10u);
    EXPECT_GT(draws, 30);
    EXPECT_EQ(std::rand(), next);
}

namespace
{
// Where a timer icon's clock stands when its effect has run `elapsed` ms
// of its time (between its first 2 s and its last 5 s): its turning phase,
// started 2 s after the effect.
int TurningSince(int now, int elapsed)
{
    // now - elapsed is the start of the effect, and the turn follows 2000 ms later. At 40000 with
    // 30000 run, the effect began at 10000 and the turn at 12000.
    return now - elapsed + 2000;
}
} // namespace

// Another player's treat of the same kind runs a timer of its own: the
// icon shows the time of the followed player's treat.
TEST_F(Events, ATreatsTimerIconShowsTheFollowedPlayersOwnTimer)
{
    followed->mEffectFlags = BasicPlayer::TreatEffectFlags[EffectLollipop];
    Util::TimerObject timers;
    SetTime(0);
    // The time is set before each timer is added, which gives them different starts. Player 5's
    // comes first and has the same kind and length, so a search by treat alone would find it and
    // put the turn's start at 2000 instead of 12000.
    timers.AddTimerEvent(new EffectTimerEvent(90000, GameMessage(TreatGiven, 5, TreatLollipop)));
    SetTime(10000);
    timers.AddTimerEvent(new EffectTimerEvent(90000, GameMessage(TreatGiven, 3, TreatLollipop)));
    m_game.timers = &timers;
    SetTime(40000);
    Event(TreatGiven, 3, TreatLollipop);
    Hud().HandleGameMessages();
    m_game.timers = nullptr;
    HUDEffect const* const icon = Hud().mEffectTimers[EffectLollipop];
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->mTimerDuration, 90000);
    EXPECT_EQ(icon->mPhase, 1);
    EXPECT_EQ(icon->mPhaseStart, TurningSince(static_cast<int>(Now()), 30000));
}

// Each treat starts the icon of its own effect, and no other, with its own
// picture, its length and the time its own timer has left, while the
// followed player holds all four.
TEST_F(Events, EachTreatStartsItsOwnTimerIconWithItsOwnTime)
{
    struct Case
    {
        int treat;
        EffectEvent effect;
        char const* picture;
        int total;
        // The elapsed times all differ, so a timer taken from another treat shows up in the phase
        // start. Each lies past the first 2 s and before the last 5 s, which puts all four icons
        // in phase 1.
        int elapsed;
    } const cases[] = {
        {TreatBottleOPop, EffectBottleOPop, "resources/gui/timer/bottleo'pop small.png", 60000,
         40000},
        {TreatPeppermint, EffectPeppermint, "resources/gui/timer/peppermint small.png", 90000,
         35000},
        {TreatSmores, EffectSmores, "resources/gui/timer/s'mores small.png", 120000, 30000},
        {TreatLollipop, EffectLollipop, "resources/gui/timer/lollipop small.png", 90000, 25000},
    };
    followed->mEffectFlags = 1 | 2 | 4 | 8;
    Util::TimerObject timers;
    for (Case const& c : cases)
    {
        // Starts each timer so far back that it has run its elapsed time by 40000: the first at 0,
        // the last at 15000.
        SetTime(40000 - c.elapsed);
        timers.AddTimerEvent(new EffectTimerEvent(c.total, GameMessage(TreatGiven, 3, c.treat)));
    }
    m_game.timers = &timers;
    SetTime(40000);
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.picture);
        // Taken by reference so that the slot itself becomes null after the delete. Starting each
        // round with empty slots shows which icons this one treat creates.
        for (HUDEffect*& icon : Hud().mEffectTimers)
        {
            delete icon;
            icon = nullptr;
        }
        Event(TreatGiven, 3, c.treat);
        Hud().HandleGameMessages();
        m_game.messages.clear();
        // All four effects are held, so code that rebuilt the icons from the player's flags would
        // fill more than the one slot allowed here.
        for (int ev = 0; ev < EffectEventCount; ++ev)
            EXPECT_EQ(Hud().mEffectTimers[ev] != nullptr, ev == c.effect) << ev;
        HUDEffect const* const icon = Hud().mEffectTimers[c.effect];
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon->mImage, nullptr);
        EXPECT_EQ(icon->mImage->fileName(), c.picture);
        EXPECT_EQ(icon->mTimerDuration, c.total);
        EXPECT_EQ(icon->mPhase, 1);
        EXPECT_EQ(icon->mPhaseStart, TurningSince(static_cast<int>(Now()), c.elapsed));
    }
    m_game.timers = nullptr;
}
