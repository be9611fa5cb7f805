/*
 * Checks which colour each whoopie trap's sprite takes for the local player, and when a total
 * eclipse is in force for that player. The fixture builds two players, one item station and a trap
 * owned by each player. The tests vary the local id, the effect flags and the item station's
 * greyscale, then read back sprite colours or the eclipse result.
 */
#include "game/TrapColors.h"

#include "marker_renderer_support.h"
#include "player_support.h"

#include <gtest/gtest.h>

namespace
{
using marker_test::ExpectColor;
using marker_test::MarkerTest;
using player_test::TestPlayer;

enum Look
{
    Disguised,
    Pink,
    Grey
};

class TrapColorsTest : public MarkerTest
{
protected:
    void SetUp() override
    {
        MarkerTest::SetUp();
        for (int i = 0; i < 2; ++i)
            owned.push_back(std::make_unique<TestPlayer>());
        // Looping over the addresses of the members lets one body fill all three raw pointers,
        // while markers keeps ownership.
        for (Station** station : {&item, &mine, &theirs})
        {
            markers.push_back(std::make_unique<Station>());
            *station = markers.back().get();
        }
        // The map keys must match the m_WhoopieOwner values below, 0 and 1, as ownership is judged
        // by id.
        players = {{0, owned[0].get()}, {1, owned[1].get()}};
        item->SetColor(Green);
        stations = {item};
        mine->SetColor(Blue);
        mine->m_WhoopieOwner = 0;
        theirs->SetColor(Purple);
        theirs->m_WhoopieOwner = 1;
        // The null between the two traps makes every update also prove that an empty entry is
        // passed over and the trap after it still gets coloured.
        traps = {mine, nullptr, theirs};
    }
    void TearDown() override
    {
        // Players and stations go while the base fixture is still set up; the raw pointers dangle
        // from here on.
        owned.clear();
        markers.clear();
        MarkerTest::TearDown();
    }

    static void ExpectLook(Station const& trap, Look look, char const* what)
    {
        float const* const c = trap.m_Hotspot.m_Sprite->m_Color;
        switch (look)
        {
        case Disguised:
            // A disguised trap shows the item colour of its own m_Color, so the blue trap and the
            // purple one are expected to differ.
            ExpectColor(c, ItemColorValues[trap.m_Color][0], ItemColorValues[trap.m_Color][1],
                        ItemColorValues[trap.m_Color][2], what);
            break;
        case Pink:
            ExpectColor(c, PinkColorValues[0], PinkColorValues[1], PinkColorValues[2], what);
            break;
        case Grey:
            // Equal channels alone would also fit white or black, so the greyscale flag is checked
            // too.
            EXPECT_TRUE(c[0] == c[1] && c[1] == c[2]) << what;
            EXPECT_TRUE(trap.IsGrayScale()) << what;
            break;
        }
    }

    std::vector<std::unique_ptr<TestPlayer>> owned;
    std::map<int, BasicPlayer*> players;
    // The renderer exists only from SetUp on.
    std::vector<std::unique_ptr<Station>> markers;
    Station* item = nullptr;
    Station* mine = nullptr;
    Station* theirs = nullptr;
    std::vector<Station*> stations;
    std::vector<Station*> traps;
};

TEST_F(TrapColorsTest, EachPlayerSeesHisOwnTrapsPinkAndTheOthersDisguised)
{
    // With local id 1 and no flags, the trap of owner 0 stays disguised and that of owner 1 turns
    // pink. Flag value 2 turns both pink, even in the eclipse.
    struct
    {
        char const* what;
        int local;
        int flags;
        bool eclipse;
        Look mine;
        Look theirs;
    } const cases[] = {
        {"the owner", 0, 0, false, Pink, Disguised},
        {"the other player", 1, 0, false, Disguised, Pink},
        {"protected", 1, 2, false, Pink, Pink},
        {"nobody at this id", 5, 0, false, Disguised, Disguised},
        {"the eclipse", 0, 0, true, Grey, Grey},
        {"the eclipse, protected", 0, 2, true, Pink, Pink},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so setting the same colour again undoes the greyscale an
        // earlier case left.
        item->SetColor(item->m_Color);
        if (c.eclipse)
            item->ConvertToGrayScale();
        owned[0]->mEffectFlags = owned[1]->mEffectFlags = c.flags;
        traps::UpdateWhoopieColors(players, stations, traps, c.local);
        ExpectLook(*mine, c.mine, "own trap");
        ExpectLook(*theirs, c.theirs, "other trap");
    }
}

TEST_F(TrapColorsTest, TheEclipseNeedsAPlayerAnItemStationAndNoProtection)
{
    item->ConvertToGrayScale();
    EXPECT_TRUE(traps::IsUnderTotalEclipse(players, stations, 1));
    EXPECT_FALSE(traps::IsUnderTotalEclipse(players, stations, 4));
    EXPECT_FALSE(traps::IsUnderTotalEclipse(players, {}, 1));
    owned[1]->mEffectFlags = 2;
    EXPECT_FALSE(traps::IsUnderTotalEclipse(players, stations, 1));
    // Player 1 still carries the flag, so the last check asks for player 0, where only the
    // restored colour can make the answer false.
    item->SetColor(item->m_Color);
    EXPECT_FALSE(traps::IsUnderTotalEclipse(players, stations, 0));
}

} // namespace
