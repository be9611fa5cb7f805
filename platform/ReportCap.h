// The one cap over lines about what a peer sent. Every line the game writes
// about a refused message, a dropped datagram or a closed connection asks
// MayReport first; all of them share one budget of
// max_report_lines_per_second lines a second of the game's ticks, whichever
// part writes them, so a flood of bad input cannot flood stderr however it
// is spread over messages, readers and frames.
//
// Each part that writes such lines is one ReportSource. Past the budget its
// lines are counted, not printed; at most once a second, at the next line
// any source asks for (or at ReportDroppedLines), each source that dropped
// some says so in one line: "<name>: <n> more lines like these dropped".
//
// CappedLines gives a source as a stream: each complete line written to it
// is printed on stderr when MayReport allows it and counted otherwise, so a
// file can write its refusals with fprintf as it writes any other line.
//
// Main thread only. Nothing here throws.
#pragma once

#include <cstdio>
#include <string>

namespace Platform
{

class ReportSource
{
public:
    // `name` must outlive the source (a string literal).
    explicit ReportSource(char const* name);
    ~ReportSource();
    ReportSource(ReportSource const&) = delete;
    ReportSource& operator=(ReportSource const&) = delete;

    char const* Name() const { return m_name; }

    // Kept by the cap (platform/ReportCap.cpp), not by its owner.
    char const* const m_name;
    long m_dropped = 0;
    ReportSource* m_next = nullptr;
    std::FILE* m_stream = nullptr;
    std::string m_line; // what CappedLines holds of a line not yet ended
};

inline constexpr int max_report_lines_per_second = 16;

// Whether `source` may print one more line now; false counts it as dropped.
bool MayReport(ReportSource& source);

// Once a new second has begun, each source's count of dropped lines, if any.
void ReportDroppedLines();

// Tests: a fresh second, with the lines of earlier ones forgotten, not
// counted.
void ForgetReportedLines();

// A stream for `source`'s lines, made the first time it is asked for; never
// null (stderr itself when no stream could be made).
std::FILE* CappedLines(ReportSource& source);

} // namespace Platform
