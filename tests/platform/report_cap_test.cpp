// The one cap over lines about what peers sent: every source shares 16
// lines a second of the game's ticks; past them each source's lines are
// counted and told once, in one line per source, when the next second
// begins; a stream of CappedLines prints whole lines through the same cap.
#include "platform/ReportCap.h"

#include "FixedTicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
long LinesIn(std::string const& text)
{
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

class ReportCap : public FixedTicks
{
};

TEST_F(ReportCap, FloodsFromSeveralSourcesPrintTheCapsLinesAndOneCountEachASecond)
{
    At(100000);
    Platform::ReportSource network("network"), game("game"), quiet("quiet");
    Platform::ReportDroppedLines(); // a second of this test's own
    Platform::AdvanceFixedTicks(1000);
    ::testing::internal::CaptureStderr();
    int printed = 0;
    // Ten thousand lines from each of two sources in one second, the
    // stream's in pieces as fprintf writes them.
    for (int i = 0; i < 10000; ++i)
    {
        if (Platform::MayReport(network))
        {
            std::fputs("network line\n", stderr);
            ++printed;
        }
        std::fprintf(Platform::CappedLines(game), "game line %d", i);
        std::fputs(" dropped\n", Platform::CappedLines(game));
    }
    std::string const flood = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Platform::max_report_lines_per_second, LinesIn(flood)) << flood;
    EXPECT_NE(std::string::npos, flood.find("game line 0 dropped\n")) << flood;

    ::testing::internal::CaptureStderr();
    Platform::AdvanceFixedTicks(999);
    Platform::ReportDroppedLines();
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr()) << "the second is not over";
    ::testing::internal::CaptureStderr();
    Platform::AdvanceFixedTicks(1);
    Platform::ReportDroppedLines();
    Platform::ReportDroppedLines();
    std::string const counts = ::testing::internal::GetCapturedStderr();
    int const gameShown = Platform::max_report_lines_per_second - printed;
    EXPECT_EQ("game: " + std::to_string(10000 - gameShown) +
                  " more lines like these dropped\n"
                  "network: " +
                  std::to_string(10000 - printed) + " more lines like these dropped\n",
              counts);

    // The next second has its lines again, and nothing more to count.
    ::testing::internal::CaptureStderr();
    std::fputs("after\n", Platform::CappedLines(game));
    Platform::AdvanceFixedTicks(1000);
    Platform::ReportDroppedLines();
    EXPECT_EQ("after\n", ::testing::internal::GetCapturedStderr());
}

} // namespace
