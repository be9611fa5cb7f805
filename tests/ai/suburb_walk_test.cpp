// Computer players on the authored suburb, frame by frame on a settable
// clock, against stand-in rules (Suburb.h): a player reaches the drop box,
// reads its list, finds stations and brings every item home.
#include "support/ai/Suburb.h"

#include "ai/GameToAI.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{

std::string const Root = PORCHLARK_SOURCE_DIR;

struct SuburbMatch
{
    // Members are built in the order they are declared, so game must stand before rules, which is
    // constructed from it.
    FakeGame game;
    Level level;
    SuburbRules rules{game};
    std::vector<int> ids;

    SuburbMatch(unsigned players, unsigned seed, int listLength,
                std::string const& highwayFile = SuburbDir(Root) + "node_highway.txt")
    {
        EXPECT_TRUE(LoadSuburb(Root, game, level));
        // Seeding right before the lists are drawn ties the item kinds, 0 to 5, to the seed.
        std::srand(seed);
        for (unsigned i = 0; i < players; ++i)
        {
            // The modulo hands out the start locations again from the first when there are more
            // players than locations.
            math::vector<double, 2> const s =
                level.m_StartLocations[i % level.m_StartLocations.size()];
            FakePlayer& p = game.AddPlayer(static_cast<int>(i), s[0], s[1]);
            for (int k = 0; k < listLength; ++k)
            {
                Item item;
                item.element.kind = std::rand() % 6;
                p.plark.push_back(item);
            }
            ids.push_back(static_cast<int>(i));
        }
        GameToAI::InitAI_SetGamePointer(&game);
        // The file name is a global, so it is swapped only around the construction and then put
        // back for the matches that follow.
        std::string const saved = AI_NODE_HIGHWAY_FILE;
        AI_NODE_HIGHWAY_FILE = highwayFile;
        GameToAI::ConstructTheNodeHighway(&game.module, &level.m_AINodes);
        AI_NODE_HIGHWAY_FILE = saved;
        for (int id : ids)
            GameToAI::CreateANewAIPlayer(&game.module, static_cast<unsigned>(id), 0, 0);
        GameToAI::InitAI_SetupForGameStart(&game.module);
    }

    // Runs frames until some player has delivered its whole list; the game
    // time that took in milliseconds, or -1 past `limitMs`.
    int RunToFirstWinner(unsigned limitMs)
    {
        // Time is counted here at 16 ms a frame. A win in the first frame returns 0, so callers
        // must test for a negative value, not for zero. The 15-minute limit is 900000 ms, or 56250
        // frames.
        for (unsigned t = 0; t < limitMs; t += 16)
        {
            rules.FrameAll(&game.module, ids);
            for (int id : ids)
                if (SuburbRules::AllDelivered(game.Player(id)))
                    return static_cast<int>(t);
        }
        return -1;
    }
};

} // namespace

TEST(SuburbWalk, AComputerPlayerDeliversItsWholeListWithinFifteenMinutes)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u})
    {
        // The clock is fixed anew for each seed, before the match is built, so each run starts at
        // the same tick.
        Platform::SetFixedTicks(1000);
        SuburbMatch match(1, seed, 5);
        ASSERT_EQ(match.game.module.m_KB.highway.size(), match.level.m_AINodes.size());
        int const ms = match.RunToFirstWinner(15u * 60u * 1000u);
        EXPECT_GE(ms, 0) << "seed " << seed << ": nobody delivered within 15 minutes";
        Platform::UseRealTicks();
    }
}

TEST(SuburbWalk, WithoutTheWaypointFileThreePlayersStillRun)
{
    Platform::SetFixedTicks(1000);
    SuburbMatch match(3, 7, 5, SuburbDir(Root) + "no_such_highway.txt");
    // Without the file the highway still has one entry for each level node, but no routes.
    EXPECT_EQ(match.game.module.m_KB.highway.size(), match.level.m_AINodes.size());
    EXPECT_TRUE(match.game.module.m_KB.highway[0].paths.empty());
    // The result is left unused: one minute, 3750 frames, need not bring a winner, only leave
    // finite positions.
    match.RunToFirstWinner(60u * 1000u);
    for (int id : match.ids)
    {
        math::vector<double, 2> const p = match.game.Player(id).pos;
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    }
    Platform::UseRealTicks();
}
