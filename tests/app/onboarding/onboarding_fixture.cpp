/*
 * Stands in for the application model and writes the packs that the onboarding tests use. Choices
 * and installs are answered inside the call, so tests need no event loop for them, unless a choice
 * is held back. Packs are real folders with a manifest, loaded through the same `Pack::load` for
 * previews and installed packs.
 */
#include "tests/app/onboarding/onboarding_fixture.hpp"

#include <fstream>

#include "tests/support/pack_fixture.hpp"

namespace pelto::testing {

void FakeOnboardingModel::chooseCharacter(const Character& character, Chosen done) {
    if (holdChoices) {
        // A held choice changes nothing in the model: giving its answer later neither records the
        // character nor emits a signal.
        heldChoices.push_back(std::move(done));
        return;
    }
    if (!chooseSucceeds) {
        done(false);
        return;
    }
    chosen.push_back(character);
    // The character is set and announced before `done(true)`, so listeners hear of the change
    // before the step that asked moves on.
    main = character;
    emit characterChanged();
    done(true);
}

void FakeOnboardingModel::setPetName(const QString& value) {
    name = value;
    emit petNameChanged();
}

// The completion runs before the ticket is returned, so a caller has its result before it knows
// the ticket. Progress is never reported.
FakeOnboardingModel::Ticket FakeOnboardingModel::installPack(const Pack& pack, Progress, Completion completion) {
    ++installs;
    if (installFails) {
        completion(std::nullopt);
        return static_cast<Ticket>(installs);
    }
    // The folder is the same; only the preview flag differs from the pack passed in.
    const Pack installed = Pack::load(pack.folder(), false);
    for (Pack& listed : packList) {
        if (listed.id() == pack.id()) listed = installed;
    }
    emit packsChanged();
    completion(installed);
    return static_cast<Ticket>(installs);
}

void FakeOnboardingModel::setCharacterElsewhere(const Character& character) {
    main = character;
    emit characterChanged();
}

Pack writeWalkingPack(const std::filesystem::path& folder, const std::string& id, Species species, int variants,
                      bool photo, int frameWidth, bool preview) {
    PackFixture pack(folder / id, id);
    pack.manifest["name"] = "Pack " + id;
    pack.manifest["species"] = std::string(toString(species));
    pack.manifest["variants"] = nlohmann::json::array();
    for (int index = 1; index <= variants; ++index) {
        pack.manifest["variants"].push_back({{"id", "v" + std::to_string(index)},
                                             {"name", "Variant " + std::to_string(index)},
                                             {"furColors", {"#C08040", "#604020"}}});
    }
    // Sets the size of the states already in the manifest. Groom and yawn are added below with a
    // size of their own.
    for (auto& clip : pack.manifest["states"]) clip["frameSize"] = {frameWidth, 8};
    // The walk has its own frame count, so a test can tell it from the others.
    pack.manifest["states"]["walk"]["frames"] = 3;
    for (const char* state : {"groom", "yawn"}) {
        pack.manifest["states"][state] = clipJson(std::string("{variant}/") + state + ".png", frameWidth, 8, 2);
    }
    pack.write();
    if (photo) std::ofstream(pack.folder / "photo.jpg") << "not decoded here";
    return Pack::load(pack.folder, preview);
}

}  // namespace pelto::testing
