#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pelto {

// The settings hold flat values and a few small dictionaries; no real file
// comes near these bounds, and past them a file is refused as corrupt before
// it can cost time or memory.
inline constexpr std::size_t kMaxSettingsBytes = std::size_t{1} << 20;
inline constexpr int kMaxSettingsDepth = 16;

// The settings object a file's text holds, or none when the text is not one
// JSON object, holds a NUL byte anywhere (nothing after one may be dropped
// silently), nests deeper than kMaxSettingsDepth or is larger than
// kMaxSettingsBytes. Pure: no files, no Qt.
std::optional<nlohmann::json> parseSettingsText(std::string_view text);

}  // namespace pelto
