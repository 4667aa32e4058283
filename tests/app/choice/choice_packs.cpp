/*
 * Writes a small pack to disk through PackFixture and loads it back with Pack::load, so tests get
 * a pack that has been through the real reader. The manifest is filled in memory first, and
 * write() has to come before the load.
 */
#include "tests/app/choice/choice_packs.hpp"

#include "tests/support/pack_fixture.hpp"

namespace pelto::testing {

Pack writeChoicePack(const std::filesystem::path& folder, const std::string& id, Species species, int variants,
                     std::optional<std::string> tagline, bool preview) {
    PackFixture pack(folder / id, id);
    auto& manifest = pack.manifest;
    manifest["name"] = "Pack " + id;
    manifest["species"] = std::string(toString(species));
    if (tagline) manifest["tagline"] = *tagline;
    // Starting from an explicit array keeps the entry an array even with zero variants.
    manifest["variants"] = nlohmann::json::array();
    for (int index = 1; index <= variants; ++index) {
        const std::string variant = "v" + std::to_string(index);
        manifest["variants"].push_back({{"id", variant}, {"name", "Variant " + std::to_string(index)},
                                        {"furColors", {"#C08040", "#604020"}}});
    }
    // The alternate is added to a local copy, which goes into the manifest once complete.
    auto sit = clipJson("{variant}/sit.png", 8, 8, 2);
    sit["alternates"] = nlohmann::json::array({clipJson("{variant}/sit-2.png", 8, 8, 3)});
    manifest["states"]["sit"] = sit;
    manifest["states"]["groom"] = clipJson("{variant}/groom.png", 8, 8, 4);
    manifest["states"]["yawn"] = clipJson("{variant}/yawn.png", 8, 8, 5);
    pack.write();
    return Pack::load(pack.folder, preview);
}

}  // namespace pelto::testing
