#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Brindle {

// Writes `text` to `path`, replacing the file. Atomic: through a temporary file that is synced
// and renamed over `path`, the folder synced after, so a crash at any point leaves the old
// content or the new one (host::Files::WriteAtomic). Not atomic: written in place. False on
// failure, with the reason in `error` ("Disk full: ..." when the disk is full).
bool WriteTextFile(const std::filesystem::path& path, std::string_view text, bool atomic,
                   std::string& error);

}  // namespace Brindle
