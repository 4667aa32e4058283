/*
 * Composes the menu's words about the pets from plain values and keeps no state of its own. The
 * scene line from duetStatus is meant to be handed to menuHeader, which picks its form by whether
 * that line exists. countPhrase turns one tally entry into words, and todaySummary joins such
 * phrases into the day's lines.
 */
#include "app/shell/menu_status_texts.hpp"

#include "app/shell/menu_titles.hpp"

namespace pelto::shell {

std::string holdingBoxTitle(bool isOpen, std::int64_t count) {
    if (!isOpen) return "Show Holding Box";
    // Hiding is offered only at a count of zero; an open box with a count of 3 reads "Empty
    // Holding Box (3)" instead.
    if (count == 0) return "Hide Holding Box";
    return "Empty Holding Box (" + std::to_string(count) + ")";
}

std::string displayName(bool hasCompanion, const std::string& petName, const std::string& companionName) {
    if (hasCompanion && !petName.empty() && !companionName.empty()) return petName + " and " + companionName;
    return petName;
}

std::optional<std::string> duetStatus(bool isHidden, bool isPaused, std::optional<DuetScene> scene) {
    if (isHidden || isPaused || !scene) return std::nullopt;
    const auto title = menuTitle(*scene);
    // A scene without a title gives no line even while it plays.
    if (!title) return std::nullopt;
    return std::string(*title);
}

std::string menuHeader(const std::optional<std::string>& duetStatus, const std::string& displayName) {
    // A scene line speaks of the pets by name; without a scene the block is about today.
    if (duetStatus) return displayName;
    if (displayName.empty()) return "Today";
    return displayName + " \u00B7 Today";
}

std::optional<std::string> countPhrase(const DailyTally& tally, const std::string& eventKey,
                                       std::string_view word, const std::string& dayKey) {
    const std::int64_t count = tally.count(eventKey, dayKey);
    if (count < 1) return std::nullopt;
    std::string phrase = std::to_string(count) + " " + std::string(word);
    // The plural only gains an s, so pass words that form it that way.
    if (count != 1) phrase += "s";
    return phrase;
}

std::vector<std::string> todaySummary(const DailyTally& tally, const std::string& dayKey) {
    std::string first;
    for (const auto& [key, word] : {std::pair{"pet", "pet"}, std::pair{"play", "play"}, std::pair{"feed", "meal"}}) {
        const auto phrase = countPhrase(tally, key, word, dayKey);
        if (!phrase) continue;
        // The comma follows an earlier phrase only, so skipped counts leave no gap: pet 1, play 0,
        // feed 2 gives "1 pet, 2 meals".
        if (!first.empty()) first += ", ";
        first += *phrase;
    }
    std::vector<std::string> lines{first.empty() ? std::string("No playtime yet") : first};
    // Shared moments do not count towards the first line, so "No playtime yet" can stand above "1
    // moment together".
    if (const auto moments = countPhrase(tally, "duet", "moment", dayKey)) lines.push_back(*moments + " together");
    return lines;
}

bool isDog(std::optional<Species> mainSpecies) {
    // An empty optional equals no species, so this needs no separate check.
    return mainSpecies == Species::dog;
}

bool isCat(std::optional<Species> mainSpecies) {
    return mainSpecies == Species::cat;
}

std::vector<Plaything> playthings(bool hasController, bool firstPetPlaysWithToys) {
    if (!hasController || !firstPetPlaysWithToys) return {};
    const auto all = allCases<Plaything>();
    return {all.begin(), all.end()};
}

}  // namespace pelto::shell
