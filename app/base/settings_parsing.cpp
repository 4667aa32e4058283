#include "app/base/settings_parsing.hpp"

namespace pelto {

namespace {

// Brackets counted outside strings. The text need not be valid JSON: the
// parser judges that afterwards, and this only keeps it from building (and
// later printing, recursively) a tree deeper than any setting needs.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::optional<nlohmann::json> parseSettingsText(std::string_view text) {
    if (text.size() > kMaxSettingsBytes) return std::nullopt;
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    if (nestsDeeperThan(text, kMaxSettingsDepth)) return std::nullopt;
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

}  // namespace pelto
