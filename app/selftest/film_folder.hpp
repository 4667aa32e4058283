#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pelto::selftest {

// The folder the films go in: "pelto-films" in the user's runtime folder, else
// "pelto-films-<uid>" in the temporary folder, made only the user's own (0700).
// A film's folder inside it is removed and made again, which is safe only where
// no other user can have put a link: a base that is a symbolic link, not a
// folder, or another user's is refused with std::runtime_error.
std::filesystem::path filmBase();

// Removes whatever lies at `folder` and makes it afresh with any missing
// parents. None when that worked, else what went wrong; the film runs either
// way, and its pictures then go missing.
[[nodiscard]] std::optional<std::string> prepareFilmFolder(const std::filesystem::path& folder);

}  // namespace pelto::selftest
