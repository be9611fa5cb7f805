/*
 * Limits report lines by counting them in windows of at least 1000 ticks, with one count shared by
 * every source. Sources link themselves into a list when constructed and leave it when destroyed,
 * so the turn of a window can walk the list and print what each one dropped. Text written to a
 * source's stream is gathered into whole lines, and each goes through MayReport before it reaches
 * stderr.
 */
#include "platform/ReportCap.h"

#include "platform/Ticks.h"

#include <cstdint>

namespace Platform
{

namespace
{
ReportSource* s_sources = nullptr;
std::uint32_t s_secondStart = 0;
int s_linesThisSecond = 0;
bool s_secondOpen = false;

// Opens a new second when the last one is over, first saying what each
// source dropped in it.
void TurnTheSecond()
{
    std::uint32_t const now = GetTicks();
    // Unsigned subtraction stays right when the tick count wraps: a start of 4294967000 and a now
    // of 704 differ by 1000, so a new second opens.
    if (s_secondOpen && now - s_secondStart < 1000)
        return;
    for (ReportSource* source = s_sources; source; source = source->m_next)
        if (source->m_dropped > 0)
        {
            std::fprintf(stderr, "%s: %ld more lines like these dropped\n", source->Name(),
                         source->m_dropped);
            source->m_dropped = 0;
        }
    s_secondOpen = true;
    s_secondStart = now;
    s_linesThisSecond = 0;
}

// The stream of CappedLines: whole lines through the cap.
struct CappedStream
{
    static ssize_t Write(void* cookie, char const* bytes, std::size_t size)
    {
        ReportSource& source = *static_cast<ReportSource*>(cookie);
        for (std::size_t i = 0; i < size; ++i)
        {
            // An unfinished line waits here for later writes, so one built by several fprintf
            // calls is charged once.
            source.m_line += bytes[i];
            if (bytes[i] != '\n')
                continue;
            if (MayReport(source))
            {
                std::fputs(source.m_line.c_str(), stderr);
                std::fflush(stderr);
            }
            source.m_line.clear();
        }
        // Dropped bytes count as written too, since a short count would set the stream's error
        // flag.
        return static_cast<ssize_t>(size);
    }
};
} // namespace

ReportSource::ReportSource(char const* name) : m_name(name), m_next(s_sources)
{
    s_sources = this;
}

ReportSource::~ReportSource()
{
    for (ReportSource** link = &s_sources; *link; link = &(*link)->m_next)
        if (*link == this)
        {
            *link = m_next;
            break;
        }
    if (m_stream)
        std::fclose(m_stream);
}

bool MayReport(ReportSource& source)
{
    TurnTheSecond();
    if (s_linesThisSecond >= max_report_lines_per_second)
    {
        ++source.m_dropped;
        return false;
    }
    ++s_linesThisSecond;
    return true;
}

void ReportDroppedLines()
{
    TurnTheSecond();
}

void ForgetReportedLines()
{
    for (ReportSource* source = s_sources; source; source = source->m_next)
        source->m_dropped = 0;
    s_secondOpen = false;
}

std::FILE* CappedLines(ReportSource& source)
{
    if (!source.m_stream)
    {
        cookie_io_functions_t const io = {nullptr, &CappedStream::Write, nullptr, nullptr};
        source.m_stream = fopencookie(&source, "w", io);
        if (!source.m_stream)
            return stderr;
        // Unbuffered, so a line reaches the cap as it is written, not at some later flush.
        std::setvbuf(source.m_stream, nullptr, _IONBF, 0);
    }
    return source.m_stream;
}

} // namespace Platform
