// ReadProfileRecords: the profile records of a profile file, which follow
// its header one after another, with nothing between them, to the end of
// the file.
//
// Contract: every record whose bytes still read whole is kept, in file
// order. A record that does not read (a name or number past the end, a
// binding of an unknown kind or value) is dropped, and reading takes up
// again where whole records follow: of all the ways of stepping over the
// damaged bytes, the one that keeps the most records is taken. How many
// records there are comes from the bytes alone; checking the file's own
// count against it is the caller's. The work and memory are bounded by a
// small multiple of the bytes given.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class cProfile;

namespace Profiles
{

struct ProfileRecords
{
    std::vector<std::unique_ptr<cProfile>> profiles;
    // Empty when every byte belonged to a whole record; otherwise what was
    // wrong with the first record that did not read, and at which byte.
    std::string damage;
};

// The records in `bytes` from offset `from` on; byte offsets in `damage`
// count from the start of `bytes`.
ProfileRecords ReadProfileRecords(std::string const& bytes, std::size_t from);

} // namespace Profiles
