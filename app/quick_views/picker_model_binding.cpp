/*
 * Carries the picker's calls to the application model and brings the answers back in the picker's
 * own types. Most methods pass straight through; the work lies in installPack(), which narrows the
 * outcome, takeRestoring(), which converts the result, and removeCompanion(), which acts on two
 * objects. No state is kept besides the model reference, so a getter shows the model as it is at
 * the call.
 */
#include "app/quick_views/picker_model_binding.hpp"

#include "app/shell/app_model.hpp"

namespace pelto::shell {

PickerModelBinding::Ticket PickerModelBinding::installPack(const Pack& pack, Progress progress,
                                                           Completion completion) {
    // The card shows every failure alike, so only the pack travels on.
    return model_.installPack(pack, std::move(progress),
                              [completion = std::move(completion)](const InstallOutcome& outcome) {
                                  // Called without a check for an empty callback, so the caller
                                  // must supply a callable one.
                                  completion(outcome.pack);
                              });
}

void PickerModelBinding::cancelInstall(Ticket ticket) { model_.cancelInstall(ticket); }

const std::vector<Pack>& PickerModelBinding::packs() const { return model_.packs(); }

const std::optional<PickerModelBinding::Character>& PickerModelBinding::character() const {
    return model_.character();
}

const std::optional<PickerModelBinding::Character>& PickerModelBinding::companion() const {
    return model_.companion();
}

bool PickerModelBinding::hasPet() const { return model_.hasPet(); }

bool PickerModelBinding::canHaveFriend() const { return model_.canHaveFriend(); }

void PickerModelBinding::requestCharacter(const Character& character, Chosen chosen) {
    model_.requestCharacter(character, std::move(chosen));
}

void PickerModelBinding::requestCompanion(const Character& companion, Chosen chosen) {
    model_.requestCompanion(companion, std::move(chosen));
}

// The stage drops the companion before the model releases it. With no stage, the release still
// runs.
void PickerModelBinding::removeCompanion() {
    if (auto* stage = model_.stage()) stage->removeCompanion();
    model_.releaseCompanion();
}

std::optional<choice::RestoreTarget> PickerModelBinding::takeRestoring() {
    auto restore = model_.takeRestoring();
    if (!restore) return std::nullopt;
    // The fields can be moved out because the local result ends with this call; their order must
    // match RestoreTarget's members.
    return choice::RestoreTarget{std::move(restore->pack), std::move(restore->variant), std::move(restore->fur)};
}

// The optional goes on as it is, with no default filled in, so the picker handles the missing case
// itself.
std::optional<std::string> PickerModelBinding::debugDownload() const {
    return model_.settings().text("debugDownload");
}

std::optional<std::string> PickerModelBinding::debugPhoto() const { return model_.settings().text("debugPhoto"); }

void PickerModelBinding::sendAnalytics(const QString& name, const std::map<QString, QString>& parameters) {
    model_.analytics().send(name, parameters);
}

QString PickerModelBinding::petName() const { return model_.petName(); }

void PickerModelBinding::setPetName(const QString& name) { model_.setPetName(name); }

QString PickerModelBinding::companionName() const { return model_.companionName(); }

void PickerModelBinding::setCompanionName(const QString& name) { model_.setCompanionName(name); }

}  // namespace pelto::shell
