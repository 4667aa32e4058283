#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/packs/manifest.hpp"

namespace pelto::shell {

// Packs that share one author, licence and address share one credit row.
struct CreditGroup {
    std::vector<std::string> names;
    Manifest::Credits credits;

    friend bool operator==(const CreditGroup&, const CreditGroup&) = default;
};

// Groups in the order of their first member; names keep the input's order.
// Credits match only when all three texts are exactly equal.
std::vector<CreditGroup> groupCredits(const std::vector<std::pair<std::string, Manifest::Credits>>& credits);

// What About shows of one pack.
struct PackCredits {
    std::string name;
    Manifest::Credits art;
    // None when the pack has no sounds, or sounds without credits.
    std::optional<Manifest::Credits> sounds;
};

// One row of the About window: a title (a link when the address is one that
// may be opened), and the author and licence beneath it.
struct CreditRow {
    std::string title;
    std::string author;
    std::string license;
    std::string url;

    friend bool operator==(const CreditRow&, const CreditRow&) = default;
};

// The "Characters" box: the art rows, then the sound rows, titled "Sounds" when
// one group covers every pack and "Sounds for …" otherwise.
std::vector<CreditRow> characterCreditRows(const std::vector<PackCredits>& packs);

// The "Libraries" box: what Pelto links, with the licences they are under.
std::vector<CreditRow> libraryCreditRows();

// Only http and https addresses with a host become links; anything a pack names
// otherwise (file:, javascript:, a bare word) stays text.
bool isOpenableLink(const std::string& url);

}  // namespace pelto::shell
