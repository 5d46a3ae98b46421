#pragma once
// Where a PGN file's index is kept: in the user's cache folder
// ($XDG_CACHE_HOME/tarnel/index, else ~/.cache/tarnel/index), named by a
// hash of the file's real path, so that a file in a folder the user cannot
// write to is indexed too, and a copy or a link of a file shares its index
// only when it is the same file.

#include <optional>
#include <string>

namespace position_index {

// The folder of the indexes; nothing when the environment names no home.
std::optional<std::string> indexFolder();
// The file's real path (links followed, made absolute); nothing when it is not there.
std::optional<std::string> realPathOf(const std::string& pgnPath);
// The index of the file at `realPath`, in `folder`.
std::string indexFileFor(const std::string& folder, const std::string& realPath);

}  // namespace position_index
