/*
 * Runs the step in which the first pet is chosen. The step stores only the ids of the selected and
 * hovered cards and looks them up in choices rebuilt from the model's packs, so an id keeps
 * working when a pack is replaced. Changes to either id or to the packs emit changed() and then
 * report the backdrop photo. Continue goes through commit(), which hands an installed pack to the
 * choose action, or opens a download card for a preview and is called again once that pack is
 * installed.
 */
#include "app/onboarding/choose_step.hpp"

#include <algorithm>

#include "app/choice/window_size.hpp"

namespace pelto::onboarding {

using choice::CatChoice;

namespace {

// Takes the list by value so that the match can be moved out of it. No id and an id that matches
// nothing both give nullopt.
std::optional<CatChoice> findChoice(std::vector<CatChoice> choices, const std::optional<std::string>& id) {
    if (!id) return std::nullopt;
    const auto found = std::find_if(choices.begin(), choices.end(), [&](const CatChoice& c) { return c.id() == *id; });
    if (found == choices.end()) return std::nullopt;
    return std::move(*found);
}

}  // namespace

ChooseStep::ChooseStep(OnboardingModel& model, Actions actions, std::optional<std::string> selection,
                       const Clock& clock, QObject* parent)
    : StepState(parent),
      model_(model),
      actions_(std::move(actions)),
      clock_(clock),
      grid_(clock),
      columns_(choice::choiceWindowSize(model.packs()).columns),
      selectedID_(std::move(selection)) {
    // Fills the grid once here; refresh() does so again whenever the packs change. The column
    // count is not recomputed, as QML reads it as a constant.
    grid_.setChoices(choices());
    // An installed download takes its preview's place under the same ids.
    connect(&model_, &OnboardingModel::packsChanged, this, &ChooseStep::refresh);
    connect(&model_, &OnboardingModel::petNameChanged, this, &ChooseStep::changed);
}

ChooseStep::~ChooseStep() = default;

// ---- Derived values ----

std::vector<CatChoice> ChooseStep::choices() const {
    const auto& packs = model_.packs();
    // Only the first pack's species is offered.
    const Species species = packs.empty() ? Species::cat : packs.front().manifest().species;
    return CatChoice::choices(species, packs);
}

std::optional<CatChoice> ChooseStep::selectedChoice() const { return findChoice(choices(), selectedID_); }

std::optional<CatChoice> ChooseStep::focusedChoice() const {
    auto all = choices();
    if (all.empty()) return std::nullopt;
    // The search works on a copy of the list, which leaves the first entry intact for the fallback
    // below.
    if (auto focused = findChoice(all, hoveredID_ ? hoveredID_ : selectedID_)) return focused;
    return std::move(all.front());
}

QString ChooseStep::focusedIDText() const {
    const auto focused = focusedChoice();
    return focused ? QString::fromStdString(focused->id()) : QString();
}

QString ChooseStep::captionTitle() const {
    const auto focused = focusedChoice();
    return focused ? QString::fromStdString(focused->title()) : QString();
}

QString ChooseStep::captionDetail() const {
    const auto focused = focusedChoice();
    return focused ? QString::fromStdString(focused->subtitle()) : QString();
}

// Up to two columns share a fixed width. Beyond that each column takes 140 with gaps of 8 between
// them: three columns give 3 * 140 + 2 * 8 = 436.
int ChooseStep::panelWidth() const { return columns_ <= 2 ? 356 : columns_ * 140 + (columns_ - 1) * 8; }

// ---- Actions ----

void ChooseStep::select(const QString& choiceID) {
    selectedID_ = choiceID.toStdString();
    loadFailed_ = false;
    emit changed();
    reportPhoto();
}

void ChooseStep::setHoveredID(const QString& choiceID) {
    std::optional<std::string> hovered;
    if (!choiceID.isEmpty()) hovered = choiceID.toStdString();
    if (hovered == hoveredID_) return;
    hoveredID_ = std::move(hovered);
    emit changed();
    reportPhoto();
}

void ChooseStep::setName(const QString& name) {
    // An unchanged name stops here, so a text field bound to it can write back without setting off
    // another round of changes.
    if (name == model_.petName()) return;
    model_.setPetName(name);
    emit changed();
}

void ChooseStep::commit() {
    const auto selected = selectedChoice();
    // Refuses a second press while an answer is pending, and a finished download that arrives
    // after leave().
    if (!selected || choosing_ || left_) return;
    if (selected->pack.isPreview()) {
        if (!downloading_) startDownload(selected->pack);
        return;
    }
    // Set before the call because the answer may come before choose() returns. Set afterwards, it
    // would overwrite the reset in the callback and leave Continue blocked.
    choosing_ = true;
    emit changed();
    actions_.choose({selected->pack, selected->variant.id, std::nullopt},
                     [self = QPointer<ChooseStep>(this)](bool chosen) {
                               // The answer may come after the step is destroyed; the QPointer is
                               // null by then.
                               if (!self) return;
                               self->choosing_ = false;
                               // The selection stays either way, so Continue can be pressed again.
                               if (!chosen) self->loadFailed_ = true;
                               emit self->changed();
                               if (chosen) self->actions_.next();
                           });
}

bool ChooseStep::pressReturn() {
    // While the card is up it alone decides what Return does, so the key can't reach commit() past
    // it.
    if (card_) return card_->pressReturn();
    if (!canContinue()) return false;
    commit();
    return true;
}

bool ChooseStep::pressEscape() { return card_ && card_->pressEscape(); }

void ChooseStep::leave() {
    // Set before the download ends: the card is only deleted later, and a completion it still
    // delivers must find commit() closed.
    left_ = true;
    if (card_) endDownload();
}

void ChooseStep::appeared() { reportPhoto(); }

void ChooseStep::refresh() {
    grid_.setChoices(choices());
    emit changed();
    reportPhoto();
}

void ChooseStep::reportPhoto() {
    // Before the step is on screen nothing is sent or remembered, so the report from appeared() is
    // the first to go out.
    if (!hasAppeared()) return;
    const auto focused = focusedChoice();
    std::optional<std::filesystem::path> photo;
    if (focused) photo = focused->pack.photoPath();
    // The outer optional says whether a report was made, the inner one whether it held a photo.
    // Moving from a pack with a photo to one without reports none; moving on to another without
    // one reports nothing new.
    if (reportedPhoto_ && *reportedPhoto_ == photo) return;
    reportedPhoto_ = photo;
    actions_.photo(photo);
}

void ChooseStep::startDownload(const Pack& pack) {
    // Marks the download as running, which keeps commit() from opening a second card until
    // endDownload() clears it.
    downloading_ = pack;
    card_ = new choice::DownloadCard(
        model_, pack,
        [this](const Pack&) {
            // The installed pack now sits under the same id: the same selection
            // finds it, and the pet starts without another press.
            endDownload();
            commit();
        },
        [this] { endDownload(); }, clock_, this);
    emit downloadCardChanged();
    emit changed();
}

void ChooseStep::endDownload() {
    downloading_.reset();
    // The card may be inside one of its own calls: let it return first.
    // Deleting it cancels an install still running.
    if (card_) card_->deleteLater();
    // Cleared at once rather than when the deletion happens, so that the key handlers and QML stop
    // seeing the card right away.
    card_ = nullptr;
    emit downloadCardChanged();
    emit changed();
}

}  // namespace pelto::onboarding
