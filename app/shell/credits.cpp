/*
 * Turns the credits of packs into rows for the About window and decides which addresses may become
 * links. characterCreditRows gathers name and credit pairs, groupCredits merges those with equal
 * credits, and rowOf makes one row of each group. The library rows are a fixed list that skips
 * these steps. No state is kept between calls.
 */
#include "app/shell/credits.hpp"

#include <algorithm>

#include <QUrl>

namespace pelto::shell {
namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

CreditRow rowOf(std::string title, const Manifest::Credits& credits) {
    return {std::move(title), credits.author, credits.license, credits.url};
}

}  // namespace

// A linear search over the groups so far keeps them in first-seen order. Names A, B and C with
// credits x, y and x give {A, C} under x, then {B} under y.
std::vector<CreditGroup> groupCredits(const std::vector<std::pair<std::string, Manifest::Credits>>& credits) {
    std::vector<CreditGroup> groups;
    for (const auto& [name, credit] : credits) {
        // clang before 16 cannot capture a structured binding, so the lambda
        // takes the credit under a name of its own.
        const auto same = std::find_if(groups.begin(), groups.end(), [&wanted = credit](const CreditGroup& group) {
            return group.credits == wanted;
        });
        if (same != groups.end()) {
            same->names.push_back(name);
        } else {
            groups.push_back({{name}, credit});
        }
    }
    return groups;
}

std::vector<CreditRow> characterCreditRows(const std::vector<PackCredits>& packs) {
    std::vector<std::pair<std::string, Manifest::Credits>> art;
    std::vector<std::pair<std::string, Manifest::Credits>> sounds;
    for (const PackCredits& pack : packs) {
        art.emplace_back(pack.name, pack.art);
        // A pack without sound credits adds no pair, so the sound groups may cover fewer packs
        // than were passed in.
        if (pack.sounds) sounds.emplace_back(pack.name, *pack.sounds);
    }
    std::vector<CreditRow> rows;
    for (const CreditGroup& group : groupCredits(art)) rows.push_back(rowOf(joined(group.names), group.credits));
    for (const CreditGroup& group : groupCredits(sounds)) {
        // Measured against all packs, including those without sound credits: if two of three packs
        // share one credit, the row reads "Sounds for A, B".
        const bool everyPack = group.names.size() == packs.size();
        rows.push_back(rowOf(everyPack ? "Sounds" : "Sounds for " + joined(group.names), group.credits));
    }
    return rows;
}

std::vector<CreditRow> libraryCreditRows() {
    return {
        {"Qt", "The Qt Company", "LGPL-3.0", "https://www.qt.io/"},
        {"libcurl", "Daniel Stenberg and contributors", "curl License", "https://curl.se/libcurl/"},
        {"JSON for Modern C++", "Niels Lohmann", "MIT", "https://json.nlohmann.me/"},
        {"Xlib", "The X.Org Foundation", "MIT/X11", "https://www.x.org/"},
        {"OpenSSL", "The OpenSSL Project", "Apache-2.0", "https://www.openssl.org/"},
        {"libpng", "The PNG Reference Library Authors", "libpng License", "https://www.libpng.org/pub/png/libpng.html"},
        {"libjpeg-turbo", "The libjpeg-turbo Project", "IJG and BSD-3-Clause", "https://libjpeg-turbo.org/"},
        {"ICU", "Unicode, Inc.", "Unicode License v3", "https://icu.unicode.org/"},
        {"libuuid", "The util-linux Project", "BSD-3-Clause", "https://github.com/util-linux/util-linux"},
        {"OpenCV", "The OpenCV team", "Apache-2.0", "https://opencv.org/"},
    };
}

bool isOpenableLink(const std::string& url) {
    // Strict parsing makes a malformed address invalid, where Qt's tolerant mode would try to
    // repair it.
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == "http" || scheme == "https";
}

}  // namespace pelto::shell
