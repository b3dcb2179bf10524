#pragma once

#include <filesystem>
#include <optional>

namespace host {

// The player's data directory: `flag` (--data-dir) when given, else $PLUMVALE_DATA_DIR, else
// $XDG_DATA_HOME/plumvale, else ~/.local/share/plumvale. Empty variables count as unset, and a
// relative $XDG_DATA_HOME is ignored (as the XDG base directory rules say). Throws host::Error
// when none applies (no home directory at all). Does not create anything.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& flag);

// The authored content root (the folder holding DataBases/, items/, scenes/, ...): `flag`
// (--content) when given, else $PLUMVALE_CONTENT_DIR, else the data/ folder of the source tree
// this program was built from.
std::filesystem::path ResolveContentDir(const std::optional<std::filesystem::path>& flag);

// Creates `dir` and its missing parents. A folder created here gets owner-only permissions
// (0700), whatever the umask; an existing folder keeps its own (it may be one the user chose
// and shares on purpose). Throws host::Error naming the path when `dir` cannot be created or
// something else than a folder is in the way.
void EnsurePrivateDirectory(const std::filesystem::path& dir);

}  // namespace host
