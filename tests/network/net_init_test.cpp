/*
 * Checks that Init objects are counted, and that those made and destroyed while another is alive
 * run neither setup nor cleanup.
 */
#include "network/init/net_init.h"

#include <gtest/gtest.h>

namespace
{
using network::init::Init;

TEST(SocketLayerStartUp, OnlyTheFirstAndTheLastObjectReachTheSocketLayer)
{
    // The file-scope object was built before the tests ran.
    ASSERT_EQ(Init::Count(), 1);
    EXPECT_EQ(Init::SetupRuns(), 1);
    EXPECT_EQ(network::init::setup(), 0);
    // Read after the direct setup call, so the comparison at the end covers the nested objects
    // alone.
    int const setups = Init::SetupRuns();
    int const cleanups = Init::CleanupRuns();
    {
        Init second;
        EXPECT_EQ(Init::Count(), 2);
        {
            Init third;
            EXPECT_EQ(Init::Count(), 3);
        }
        EXPECT_EQ(Init::Count(), 2);
    }
    EXPECT_EQ(Init::Count(), 1);
    EXPECT_EQ(Init::SetupRuns(), setups);
    EXPECT_EQ(Init::CleanupRuns(), cleanups);
}

} // namespace
