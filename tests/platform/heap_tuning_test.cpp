// The heap keeps what a frame frees: after start-up tuning, a frame's worth of driver-sized
// blocks freed again leaves the heap's end where it was, so the next frame reuses the pages
// instead of faulting them in afresh.
#include "platform/HeapTuning.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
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

#if defined(__GLIBC__)
namespace
{
// The VmFlags of the mapping of /proc/self/smaps that holds `address`; empty when none does.
std::string MappingFlags(void const* address)
{
    std::ifstream smaps("/proc/self/smaps");
    auto const at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    std::string line;
    while (std::getline(smaps, line))
    {
        std::uintptr_t low = 0, high = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &low, &high) == 2)
            inside = low <= at && at < high;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return std::string();
}

bool LargePagesOnRequest()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return text.find("[madvise]") != std::string::npos ||
           text.find("[always]") != std::string::npos;
}
} // namespace

TEST(HeapTuning, TheGrownHeapIsAdvisedLargePagesAndStaysForReuse)
{
    if (!LargePagesOnRequest())
        GTEST_SKIP() << "this kernel gives no transparent huge pages on request";
    Platform::KeepFreedMemoryForReuse();
    std::size_t const grown = std::size_t{8} << 20;
    Platform::GrowTheHeapInLargePages(grown);
    void* const end = sbrk(0);
    // The next blocks come out of the grown stretch, without moving the heap's end.
    void* const block = std::malloc(std::size_t{3} << 20);
    ASSERT_NE(block, nullptr);
    if (static_cast<char*>(block) >= static_cast<char*>(end))
    {
        // An allocator of its own (a sanitizer's) hands out blocks from its own mappings,
        // and the heap's growth does nothing for it.
        std::free(block);
        GTEST_SKIP() << "this allocator does not take its blocks from the program's heap";
    }
    EXPECT_EQ(sbrk(0), end);
    void* const inside = static_cast<char*>(block) + (std::size_t{5} << 19);
    EXPECT_NE(MappingFlags(inside).find(" hg"), std::string::npos) << MappingFlags(inside);
    std::free(block);
}
#endif
