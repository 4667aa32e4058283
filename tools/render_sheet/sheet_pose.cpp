/*
 * Turns one command-line word into a SheetPose. The text is split at commas; the first part must
 * name a state, and the rest are flags applied from left to right. Flags not handled here are
 * offered to applyPropFlag before being rejected. The first mistake ends the parse with no pose.
 */
#include "tools/render_sheet/sheet_pose.hpp"

#include "tools/render_sheet/sheet_props.hpp"

#include <charconv>
#include <vector>

namespace pelto::sheet {

namespace {

// Gives at least one part, even for an empty text, so front() is valid for the caller. Empty parts
// are kept: \"a,,b\" gives three. The views point into the given text and must not outlive it.
std::vector<std::string_view> splitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// The whole text must be used: \"3x\" and \"+3\" fail, but \"-3\" passes, as a minus sign is
// accepted.
std::optional<int> parseWhole(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<SheetPose> parseSheetPose(std::string_view text, std::string& error) {
    const std::vector<std::string_view> parts = splitAtCommas(text);
    SheetPose pose;
    const auto state = parsePetState(parts.front());
    if (!state) {
        error = "unknown state \"" + std::string(parts.front()) + "\"";
        return std::nullopt;
    }
    pose.state = *state;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view flag = parts[i];
        constexpr std::string_view replayPrefix = "replay=";
        if (flag == "left") {
            pose.facingRight = false;
        } else if (flag == "repeats") {
            pose.repeats = true;
        } else if (flag == "plain") {
            pose.plain = true;
        } else if (flag.starts_with(replayPrefix)) {
            const auto replay = parseWhole(flag.substr(replayPrefix.size()));
            if (!replay) {
                error = "replay needs a whole number in \"" + std::string(text) + "\"";
                return std::nullopt;
            }
            pose.replay = *replay;
        } else if (const auto applied = applyPropFlag(flag, pose, error)) {
            // Three outcomes: no value falls through to the unknown-flag error, false rejects the
            // pose without setting a message here, and true moves on to the next flag.
            if (!*applied) return std::nullopt;
        } else {
            error = "unknown flag \"" + std::string(flag) + "\" in \"" + std::string(text) + "\"";
            return std::nullopt;
        }
    }
    return pose;
}

}  // namespace pelto::sheet
