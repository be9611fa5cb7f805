// Holds the program's tick source at set values for the length of a test,
// with a fresh game clock.
#pragma once

#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

class FixedTicks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::SetFixedTicks(0);
        cTimer::DestroyTimer();
    }
    void TearDown() override
    {
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
    }
    static void At(unsigned int ticks) { Platform::SetFixedTicks(ticks); }
};
