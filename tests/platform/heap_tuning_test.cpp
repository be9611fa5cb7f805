// The heap keeps what a frame frees: after start-up tuning, a frame's worth of driver-sized
// blocks freed again leaves the heap's end where it was, so the next frame reuses the pages
// instead of faulting them in afresh.
#include "platform/HeapTuning.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
TEST(HeapTuning, FreedFrameBlocksStayInTheProcess)
{
    Platform::KeepFreedMemoryForReuse();
    void* const anchor = std::malloc(64); // keeps the blocks below off the heap's very start
    for (int frame = 0; frame < 3; ++frame)
    {
        std::vector<void*> blocks;
        for (int i = 0; i < 64; ++i)
            blocks.push_back(std::malloc(60000)); // 3.8 MB, like one busy page's sprites
        void* const grown = sbrk(0);
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            std::free(*it);
        EXPECT_EQ(sbrk(0), grown) << "frame " << frame;
    }
    std::free(anchor);
}
#endif
