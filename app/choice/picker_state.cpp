/*
 * Keeps one selection (pack id, variant id, optional palette) for the slot on show and works out
 * captions and buttons from it and the model on each read. Once the window is open, selection
 * changes go through setSelection, which restarts the previews when something differs. The grid is
 * filled only by refreshGrid, so that call has to follow a change of species_ or of the model's
 * packs. changed() is emitted last, so the view reads finished state. Confirming passes the
 * selection to the model, or first to a download card that leads back to confirmChoice.
 */
#include "app/choice/picker_state.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace pelto::choice {

namespace {

// The pointer leads into the given vector and holds only while that vector is unchanged, so
// callers look the pack up anew instead of keeping it. Null when no pack has the id.
const Pack* findPack(const std::vector<Pack>& packs, const std::string& id) {
    const auto found = std::find_if(packs.begin(), packs.end(), [&](const Pack& pack) { return pack.id() == id; });
    return found == packs.end() ? nullptr : &*found;
}

QString speciesTitle(Species species) { return species == Species::dog ? QStringLiteral("Dog") : QStringLiteral("Cat"); }

}  // namespace

PickerState::PickerState(PickerModel& model, std::function<void()> close, const Clock& clock, QObject* parent)
    : QObject(parent),
      model_(model),
      close_(std::move(close)),
      clock_(clock),
      size_(choiceWindowSize(model.packs())),
      grid_(clock) {
    // The fields are set directly, not through setSelection, which is why loadPreviews is called
    // below. Without a saved character nothing is selected, and the first pack only decides the
    // species.
    if (const auto& character = model_.character()) {
        species_ = character->pack.manifest().species;
        packID_ = character->pack.id();
        variantID_ = character->variant;
        fur_ = character->fur;
    } else if (!model_.packs().empty()) {
        species_ = model_.packs().front().manifest().species;
    }
    refreshGrid();
    loadPreviews();
}

PickerState::~PickerState() {
    // No one is left to show the result.
    pendingPhoto_.cancel();
}

// ---- Derived values ----

const Pack* PickerState::selectedPack() const { return packID_ ? findPack(model_.packs(), *packID_) : nullptr; }

const Manifest::Variant* PickerState::selectedVariant() const {
    const Pack* pack = selectedPack();
    if (!pack || !variantID_) return nullptr;
    const auto& variants = pack->manifest().variants;
    const auto found = std::find_if(variants.begin(), variants.end(),
                                    [&](const Manifest::Variant& variant) { return variant.id == *variantID_; });
    return found == variants.end() ? nullptr : &*found;
}

std::optional<std::string> PickerState::selectedID() const {
    if (!packID_ || !variantID_) return std::nullopt;
    // Has to keep the form of CatChoice::id, as shownChoice compares the two; it is also the key
    // of previews_.
    return *packID_ + "/" + *variantID_;
}

const std::optional<PickerModel::Character>& PickerState::slotCharacter(Slot slot) const {
    return slot == Slot::friend_ ? model_.companion() : model_.character();
}

std::optional<std::string> PickerState::otherSlotPackID() const {
    const auto& other = slotCharacter(slot_ == Slot::first ? Slot::friend_ : Slot::first);
    if (!other) return std::nullopt;
    return other->pack.id();
}

std::vector<CatChoice> PickerState::choices() const { return CatChoice::choices(species_, model_.packs()); }

std::optional<CatChoice> PickerState::shownChoice() const {
    auto all = choices();
    if (all.empty()) return std::nullopt;
    // Hovering wins over the selection. A target outside the shown species matches nothing, and
    // the first choice is shown instead.
    const auto target = hoveredID_ ? hoveredID_ : selectedID();
    if (target) {
        for (auto& choice : all) {
            if (choice.id() == *target) return std::move(choice);
        }
    }
    return std::move(all.front());
}

QString PickerState::choiceSubtitle() const {
    const auto shown = shownChoice();
    if (!shown) return {};
    if (shown->pack.id() == otherSlotPackID()) {
        return slot_ == Slot::first ? QStringLiteral("Already your friend") : QStringLiteral("Already your first cat");
    }
    const Manifest& manifest = shown->pack.manifest();
    if (manifest.tagline) return QString::fromStdString(*manifest.tagline);
    return QString::fromStdString(manifest.variants.size() == 1 ? shown->variant.name : manifest.name);
}

QString PickerState::captionTitle() const {
    const auto shown = shownChoice();
    return shown ? QString::fromStdString(shown->title()) : QString();
}

QString PickerState::shownChoiceID() const {
    const auto shown = shownChoice();
    return shown ? QString::fromStdString(shown->id()) : QString();
}

QString PickerState::backdropPath() const {
    const auto shown = shownChoice();
    if (!shown) return {};
    const auto photo = shown->pack.photoPath();
    return photo ? QString::fromStdString(photo->string()) : QString();
}

bool PickerState::showsSlotBlock() const { return model_.hasPet() && model_.canHaveFriend(); }

QString PickerState::slotHint() const {
    return slot_ == Slot::first ? QStringLiteral("The cat that lives on your desktop.")
                                : QStringLiteral("A second cat that plays and naps with the first.");
}

bool PickerState::showsSpeciesPicker() const {
    if (slot_ != Slot::first) return false;
    std::set<Species> present;
    for (const Pack& pack : model_.packs()) present.insert(pack.manifest().species);
    // Three cat packs leave one entry in the set and hide the picker; a cat and a dog pack leave
    // two and show it.
    return present.size() >= 2;
}

QString PickerState::placeholderText() const {
    return QStringLiteral("No ") + speciesTitle(species_).toLower() + QStringLiteral(" packs were found.");
}

QString PickerState::name() const { return slot_ == Slot::friend_ ? model_.companionName() : model_.petName(); }

QString PickerState::namePrompt() const {
    return slot_ == Slot::friend_ ? QStringLiteral("Friend's name (optional)") : QStringLiteral("Name (optional)");
}

QString PickerState::mainButtonTitle() const {
    if (slot_ == Slot::first) return QStringLiteral("Use");
    return model_.companion() ? QStringLiteral("Change Friend") : QStringLiteral("Add Friend");
}

int PickerState::panelWidth() const {
    if (size_.columns <= 2) return 356;
    // Columns of 140 with gaps of 8: three columns give 420 + 16 = 436. The formula would give 288
    // for two columns, below the fixed 356.
    return size_.columns * 140 + (size_.columns - 1) * 8;
}

// ---- Actions ----

void PickerState::setSelection(std::optional<std::string> packID, std::optional<std::string> variantID,
                               std::optional<FurPalette> fur) {
    // A new selection restarts the preview, which clears a failure note.
    const bool changed = packID != packID_ || variantID != variantID_ || fur != fur_;
    if (changed) loadFailed_ = false;
    // The old values are compared before these moves overwrite them, and loadPreviews runs after
    // them because it reads the fields. The arguments are copies, so callers may pass packID_
    // itself. Emitting changed() is left to the callers.
    packID_ = std::move(packID);
    variantID_ = std::move(variantID);
    fur_ = std::move(fur);
    if (changed) loadPreviews();
}

void PickerState::setSlot(Slot slot) {
    if (slot == slot_) return;
    if (slot == Slot::friend_ && !showsSlotBlock()) return;
    // Saved while slot_ still names the slot being left; takeDraft then overwrites the same
    // fields.
    drafts_[slot_] = Draft{species_, packID_, variantID_, fur_};
    slot_ = slot;
    takeDraft(slot);
    photoStatus_ = PhotoStatus::idle;
    refreshGrid();
    emit changed();
}

// An unfinished choice comes before the slot's character in the model, so switching back and forth
// keeps an unconfirmed selection. A slot with neither starts on cats with nothing selected.
void PickerState::takeDraft(Slot slot) {
    if (const auto draft = drafts_.find(slot); draft != drafts_.end()) {
        species_ = draft->second.species;
        setSelection(draft->second.packID, draft->second.variantID, draft->second.fur);
        return;
    }
    if (const auto& character = slotCharacter(slot)) {
        species_ = character->pack.manifest().species;
        setSelection(character->pack.id(), character->variant, character->fur);
        return;
    }
    species_ = Species::cat;
    setSelection(std::nullopt, std::nullopt, std::nullopt);
}

void PickerState::setSpecies(Species species) {
    if (species == species_) return;
    species_ = species;
    const Pack* pack = selectedPack();
    // A selection of the other species would stay confirmable though the grid no longer lists it.
    if (!pack || pack->manifest().species != species) setSelection(std::nullopt, std::nullopt, std::nullopt);
    refreshGrid();
    emit changed();
}

void PickerState::selectChoice(const CatChoice& choice) {
    std::optional<FurPalette> fur;
    // A photo palette follows the user between variants of recolourable packs.
    if (choice.pack.supportsRecolor() && fur_) fur = fur_->aligned(choice.pack.furPalette(choice.variant));
    // For a pack that does not recolour, fur is empty here, so the photo palette ends with this
    // choice and does not come back on the next.
    setSelection(choice.pack.id(), choice.variant.id, fur);
    photoStatus_ = PhotoStatus::idle;
    emit changed();
}

void PickerState::selectChoiceID(const QString& choiceID) {
    const std::string id = choiceID.toStdString();
    for (const CatChoice& choice : choices()) {
        if (choice.id() == id) {
            selectChoice(choice);
            return;
        }
    }
}

void PickerState::confirmChoice() {
    const Pack* pack = selectedPack();
    if (!pack || !variantID_) return;
    if (pack->isPreview()) {
        // While a card is up, another confirm does not open a second one.
        if (!downloading_) startDownload(*pack);
        return;
    }
    const PickerModel::Character character{*pack, *variantID_, fur_};
    // The answer comes once the clips are built; a window closed by then
    // hears nothing.
    auto answer = [state = QPointer<PickerState>(this)](bool chosen) {
        if (state) state->finishChoice(chosen);
    };
    if (slot_ == Slot::friend_) {
        model_.requestCompanion(character, std::move(answer));
    } else {
        model_.requestCharacter(character, std::move(answer));
    }
}

void PickerState::finishChoice(bool chosen) {
    if (chosen) {
        // Closing may take this state with it, so nothing is touched after the call.
        close_();
        return;
    }
    loadFailed_ = true;
    emit changed();
}

void PickerState::removeFriend() {
    model_.removeCompanion();
    close_();
}

void PickerState::cancel() {
    if (showsCancel()) close_();
}

void PickerState::resumePendingChoice() {
    if (const auto photo = model_.debugPhoto()) {
        const QString text = QString::fromStdString(*photo);
        // A plain path such as /tmp/cat.jpg is turned into a file URL first, since importPhotoURL
        // reads only local-file URLs.
        importPhotoURL(text.startsWith(QStringLiteral("file:")) ? QUrl(text) : QUrl::fromLocalFile(text));
    }
    std::optional<std::string> packID;
    std::optional<std::string> variantID;
    std::optional<FurPalette> savedFur;
    if (auto restore = model_.takeRestoring()) {
        // The saved character's own species, not the one the window opened on:
        // a saved dog must not be dropped because the first pack is a cat.
        if (const Pack* pack = findPack(model_.packs(), restore->pack)) species_ = pack->manifest().species;
        packID = restore->pack;
        variantID = restore->variant;
        savedFur = restore->fur;
    } else if (auto download = model_.debugDownload()) {
        // No variant is named here, so the test in the loop below accepts the first listed choice
        // of the pack.
        packID = std::move(download);
    } else {
        return;
    }
    refreshGrid();
    for (const CatChoice& choice : choices()) {
        if (choice.pack.id() != *packID || (variantID && choice.variant.id != *variantID)) continue;
        // selectChoice works the palette out from fur_, so the saved colours can only go in after
        // it.
        selectChoice(choice);
        // The user's recolouring comes back with the character.
        if (savedFur && choice.pack.supportsRecolor()) setSelection(packID_, variantID_, savedFur);
        confirmChoice();
        break;
    }
    emit changed();
}

bool PickerState::pressEscape() {
    // The result tells whether the key was used. An open card gets the key first, and the window's
    // own action waits until it is gone.
    if (card_) return card_->pressEscape();
    if (!showsCancel()) return false;
    close_();
    return true;
}

bool PickerState::pressReturn() {
    if (card_) return card_->pressReturn();
    if (!canConfirm()) return false;
    confirmChoice();
    return true;
}

void PickerState::modelChanged() {
    // The selection is held as ids and looked up on each read, so it picks up a replaced pack
    // without being set again.
    refreshGrid();
    emit changed();
}

void PickerState::setName(const QString& name) {
    if (name == this->name()) return;
    if (slot_ == Slot::friend_) {
        model_.setCompanionName(name);
    } else {
        model_.setPetName(name);
    }
    emit changed();
}

void PickerState::setHoveredID(const QString& id) {
    std::optional<std::string> hovered;
    if (!id.isEmpty()) hovered = id.toStdString();
    if (hovered == hoveredID_) return;
    hoveredID_ = std::move(hovered);
    emit changed();
}

void PickerState::startDownload(const Pack& pack) {
    downloading_ = pack;
    // The card is a child of this state and does not outlive it, so its callbacks hold a plain
    // this.
    card_ = new DownloadCard(
        model_, pack,
        [this](const Pack&) {
            // The installed pack now sits under the same id: look the choice up again.
            endDownload();
            confirmChoice();
        },
        [this] { endDownload(); }, clock_, this);
    emit downloadCardChanged();
    emit changed();
}

void PickerState::endDownload() {
    downloading_.reset();
    // The card is inside one of its own calls: let it return first. Deleting it
    // cancels an install still running.
    if (card_) card_->deleteLater();
    // Cleared at once, though the card itself lives until the event loop runs: keys and the view
    // return to the window now.
    card_ = nullptr;
    emit downloadCardChanged();
    emit changed();
}

void PickerState::refreshGrid() { grid_.setChoices(choices()); }

}  // namespace pelto::choice
