// Replacing a file's contents so that a crash, a full disk or a failed
// write never leaves it half written: the bytes go to a temporary file
// beside it ("<path>.tmp"), which is flushed to disk and then renamed over
// the old file. Until the rename the old file is untouched; after it the new
// one is whole.
#pragma once

#include <functional>
#include <string>

namespace Profiles
{

// True when `path` now holds `bytes`. On failure the old file is left as it
// was, the temporary file is removed, and `error` says what went wrong.
// `beforeRename` runs once the temporary file is complete; returning false
// stops there, as a crash at that moment would, and leaves the temporary
// file behind.
bool ReplaceFile(std::string const& path, std::string const& bytes, std::string& error,
                 std::function<bool()> const& beforeRename = {});

} // namespace Profiles
