// The figures of the benchmarks that time whole game frames: each frame's
// wall time is kept, and the run reports what a player feels, the median
// frame and the slowest one (a hitch), besides the frames per second.
//
// Contract: Time(frame) runs the frame and keeps its time; Report sets the
// counters "median_ms", "slowest_ms" and "fps" (a rate over the frames
// timed, so the benchmark's own book-keeping between frames is left out).
// Nothing is reported when no frame was timed.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

class FrameTimes
{
public:
    explicit FrameTimes(std::size_t expected = 0) { m_ms.reserve(expected); }

    template <class Frame> void Time(Frame&& frame)
    {
        auto const begin = std::chrono::steady_clock::now();
        frame();
        std::chrono::duration<double, std::milli> const spent =
            std::chrono::steady_clock::now() - begin;
        m_ms.push_back(spent.count());
    }

    std::size_t Frames() const { return m_ms.size(); }

    void Report(benchmark::State& state) const
    {
        if (m_ms.empty())
            return;
        std::vector<double> sorted = m_ms;
        std::sort(sorted.begin(), sorted.end());
        double total = 0.0;
        for (double ms : sorted)
            total += ms;
        std::size_t const n = sorted.size();
        double const median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
        state.counters["median_ms"] = median;
        state.counters["slowest_ms"] = sorted.back();
        state.counters["fps"] = total > 0.0 ? 1000.0 * static_cast<double>(n) / total : 0.0;
    }

private:
    std::vector<double> m_ms;
};
