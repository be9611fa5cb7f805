#include "profiles/ProfileRecords.h"

#include "profiles/Profile.h"
#include "profiles/ProfileFileReader.h"

#include <algorithm>
#include <cstdint>

namespace Profiles
{

namespace
{
// The shortest record: an empty name, the statistics and ten bindings of
// the shorter kind.
constexpr std::size_t StatBytes = 4 * cProfile::StatCount;
constexpr std::size_t MinRecordBytes = 4 + StatBytes + 12 * cProfile::BindingCount;
constexpr int KindCount = 7;

// Reads the record at `at` into `profile`; its length, or 0 when no whole
// record reads there (then `why` says what, and `where` at which byte).
std::size_t ReadRecordAt(std::string const& bytes, std::size_t at, cProfile& profile,
                         std::string& why, std::size_t& where)
{
    cProfileFileReader in(bytes.data() + at, bytes.data() + bytes.size());
    try
    {
        profile.ReadFromFile(in);
        return in.Offset();
    }
    catch (cProfileFileReader::Damaged const& damage)
    {
        why = damage.what();
        where = at + in.Offset();
        return 0;
    }
}

unsigned int WordAt(std::string const& bytes, std::size_t at)
{
    unsigned int word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word = (word << 8) | static_cast<unsigned char>(bytes[at + i]);
    return word;
}

// A cheap first test that no record can start at `at`: too few bytes for its
// name, or a first binding of no known kind. Spares reading most places.
bool NoRecordAt(std::string const& bytes, std::size_t at)
{
    std::size_t const left = bytes.size() - at;
    if (left < MinRecordBytes)
        return true;
    std::size_t const name = WordAt(bytes, at);
    if (name > left - MinRecordBytes)
        return true;
    return WordAt(bytes, at + 4 + name + StatBytes) >= static_cast<unsigned int>(KindCount);
}

// Reading is taken up again after damage the way that leaves the fewest
// runs of unread bytes, among those keeps the most records, and among those
// reads the fewest name bytes: damage that makes a name long enough to
// swallow the records after it loses to reading those records. A cost holds
// the three in that order from its top bits down, so the lower cost is the
// better way.
typedef std::uint64_t Cost;
constexpr Cost OneRecord = Cost(1) << 32;
constexpr Cost OneRun = Cost(1) << 56;
constexpr Cost NoRecords = (OneRun - 1) & ~(OneRecord - 1);
// Beyond this many bytes (some seven thousand profiles) only the records
// before the damage are kept: the search needs sixteen bytes per byte.
constexpr std::size_t MostBytesSearched = 2 * 1024 * 1024;

Cost AddRun(Cost cost)
{
    return cost >= Cost(255) * OneRun ? cost : cost + OneRun;
}

Cost AddRecord(Cost cost, std::size_t nameBytes)
{
    if ((cost & NoRecords) != 0)
        cost -= OneRecord;
    return cost + nameBytes;
}

// For every place from `from` to the end, the best way to read the rest,
// both when the place follows a record (a skipped byte opens a new run) and
// when it lies in a run already; then the best way from `from` is walked.
void ReadPastDamage(std::string const& bytes, std::size_t from, ProfileRecords& out)
{
    std::size_t const places = bytes.size() - from;
    if (places > MostBytesSearched)
        return;
    std::vector<Cost> fresh(places + 1, NoRecords);
    std::vector<Cost> inRun(places + 1, NoRecords);
    std::vector<bool> takeFresh(places, false);
    std::vector<bool> takeInRun(places, false);
    cProfile scratch;
    std::string why;
    std::size_t where = 0;
    for (std::size_t i = places; i-- > 0;)
    {
        fresh[i] = AddRun(inRun[i + 1]);
        inRun[i] = inRun[i + 1];
        std::size_t const at = from + i;
        if (NoRecordAt(bytes, at))
            continue;
        std::size_t const length = ReadRecordAt(bytes, at, scratch, why, where);
        if (length == 0)
            continue;
        Cost const with = AddRecord(fresh[i + length], scratch.GetName().size());
        // On a tie the record is not read here: a record whose damage made it
        // read whole over the start of the next one then gives way to that
        // next one, which is whole.
        if (with < fresh[i])
        {
            fresh[i] = with;
            takeFresh[i] = true;
        }
        if (with < inRun[i])
        {
            inRun[i] = with;
            takeInRun[i] = true;
        }
    }
    out.profiles.clear();
    bool running = false;
    for (std::size_t i = 0; i < places;)
    {
        if (!(running ? takeInRun[i] : takeFresh[i]))
        {
            running = true;
            ++i;
            continue;
        }
        running = false;
        auto profile = std::make_unique<cProfile>();
        std::size_t const length = ReadRecordAt(bytes, from + i, *profile, why, where);
        if (length == 0)
        {
            running = true;
            ++i;
            continue;
        }
        out.profiles.push_back(std::move(profile));
        i += length;
    }
}
} // namespace

ProfileRecords ReadProfileRecords(std::string const& bytes, std::size_t from)
{
    ProfileRecords out;
    std::size_t at = std::min(from, bytes.size());
    while (at < bytes.size())
    {
        auto profile = std::make_unique<cProfile>();
        std::string why;
        std::size_t where = at;
        std::size_t const length = ReadRecordAt(bytes, at, *profile, why, where);
        if (length == 0)
        {
            out.damage = why + " at byte " + std::to_string(where);
            // What read before the damage may itself be damage that read
            // whole (a grown name swallowing the records after it): the
            // search covers every record.
            ReadPastDamage(bytes, std::min(from, bytes.size()), out);
            break;
        }
        out.profiles.push_back(std::move(profile));
        at += length;
    }
    return out;
}

} // namespace Profiles
