#include "app/shell/app_model.hpp"

#include <utility>

#include "app/base/build_config.hpp"
#include "app/shell/configured_value.hpp"
#include "app/shell/kept_name.hpp"
#include "app/shell/settings_keys.hpp"
#include "core/packs/pack_staging.hpp"

namespace pelto {

AppEnvironment AppEnvironment::standard(SettingsStore& settings, const Clock& clock) {
    return {settings,
            clock,
            Resources(),
            userPacksFolder(),
            analyticsConfiguration,
            configuredValue("PELTO_UPDATE_FEED_URL", build_config::updateFeedURL),
            configuredValue(nullptr, build_config::version)};
}

std::vector<Pack> AppModel::discoverPacks() { return discoverPacks(Resources(), userPacksFolder()); }

std::vector<Pack> AppModel::discoverPacks(const Resources& resources, const std::filesystem::path& packsFolder) {
    return pelto::discoverPacks({resources.packs(), packsFolder, resources.previews()}, logSkippedPack);
}

AppModel::AppModel(std::vector<Pack> packs, AppEnvironment environment, QObject* parent)
    : QObject(parent),
      settings_(environment.settings),
      clock_(environment.clock),
      resources_(std::move(environment.resources)),
      packsFolder_(std::move(environment.packsFolder)),
      analytics_(new Analytics(std::move(environment.analytics), this)) {
    // Installs killed part-way (a crash, a power cut) leave their staging behind.
    removeAbandonedStaging(packsFolder_);
    if (auto updater = Updater::make(environment.updateFeedURL, environment.version)) {
        updater_ = updater.release();
        updater_->setParent(this);
    }
    usage_ = new UsageTracker(clock_, *analytics_, this);
    clips_ = new ClipBuilder(this);
    catalogue_ = new PackCatalogue(
        std::move(packs), [this] { return makeDownloader(); }, clock_, *analytics_,
        this);
    connect(catalogue_, &PackCatalogue::packsChanged, this, &AppModel::packsChanged);

    // Read only: a clamped value reaches the file when its member is next assigned.
    SavedSettings saved = SavedSettings::read(settings_, catalogue_->packs());
    tuning_ = saved.tuning;
    sendsTelemetry_ = saved.sendsTelemetry;
    playsSounds_ = saved.playsSounds;
    remindsBreaks_ = saved.remindsBreaks;
    petName_ = shell::keptName(saved.petName);
    companionName_ = shell::keptName(saved.companionName);
    catsInteract_ = saved.catsInteract;
    tally_ = saved.tally;
    restoring_ = std::move(saved.restoring);
    character_ = std::move(saved.character);
    companion_ = std::move(saved.companion);
}

AppModel::~AppModel() = default;

std::optional<PackDownloader> AppModel::makeDownloader() const {
    std::optional<QString> debugURL;
    if (auto text = settings_.text(keys::debugPacksURL)) debugURL = QString::fromStdString(*text);
    const auto url = chosenPackServerURL(debugURL, packServerURL(resources_));
    if (!url) return std::nullopt;
    return PackDownloader(*url, packsFolder_);
}

// ---- Members without a follow-up ----

void AppModel::setCharacter(std::optional<Character> character) {
    character_ = std::move(character);
    // The pet holds the clips; the model keeps only what names the character.
    if (character_) character_->clips = nullptr;
    emit characterChanged();
}

void AppModel::setCompanion(std::optional<Character> companion) {
    companion_ = std::move(companion);
    if (companion_) companion_->clips = nullptr;
    emit companionChanged();
}

void AppModel::setShelf(ShelfState shelf) {
    shelf_ = shelf;
    emit shelfChanged();
}

namespace {

// Stores the value and tells only of a real change.
template <typename T>
bool store(T& member, const T& value) {
    if (member == value) return false;
    member = value;
    return true;
}

}  // namespace

void AppModel::setDuetScene(std::optional<DuetScene> scene) {
    if (store(duetScene_, scene)) emit duetSceneChanged();
}

void AppModel::markPetStarted() {
    if (store(hasPet_, true)) emit hasPetChanged();
}

void AppModel::setIsAsleep(bool value) {
    if (store(isAsleep_, value)) emit isAsleepChanged();
}

void AppModel::setIsHidden(bool value) {
    if (store(isHidden_, value)) emit isHiddenChanged();
}

void AppModel::setIsPaused(bool value) {
    if (store(isPaused_, value)) emit isPausedChanged();
}

void AppModel::setScreenID(std::uint32_t value) {
    if (store(screenID_, value)) emit screenIDChanged();
}

// ---- Members with a follow-up ----

void AppModel::setTuning(const stage::PetTuning& tuning) {
    if (store(tuning_, tuning)) emit tuningChanged();
    tuningFollowUp();
}

void AppModel::setSizeStep(int sizeStep) {
    tuning_.sizeStep = sizeStep;
    emit tuningChanged();
    tuningFollowUp();
}

void AppModel::tuningFollowUp() {
    settings_.set(keys::sizeStep, tuning_.sizeStep);
    settings_.set(keys::speed, tuning_.speed);
    settings_.set(keys::activity, tuning_.activity);
    if (stage_) stage_->setTuning(tuning_);
}

void AppModel::setSendsTelemetry(bool value) {
    if (store(sendsTelemetry_, value)) emit sendsTelemetryChanged();
    settings_.set(keys::telemetryEnabled, value);
    settings_.flush();  // a toggle is written at once
    analytics_->configure(value);
}

void AppModel::setPlaysSounds(bool value) {
    if (store(playsSounds_, value)) emit playsSoundsChanged();
    settings_.set(keys::soundEnabled, value);
    settings_.flush();  // a toggle is written at once
    if (stage_) stage_->setPlaysSounds(value);
}

void AppModel::setRemindsBreaks(bool value) {
    if (store(remindsBreaks_, value)) emit remindsBreaksChanged();
    settings_.set(keys::breakReminderEnabled, value);
    settings_.flush();  // a toggle is written at once
    if (stage_) stage_->setRemindsBreaks(value);
}

void AppModel::setCatsInteract(bool value) {
    if (store(catsInteract_, value)) emit catsInteractChanged();
    settings_.set(keys::catsInteract, value);
    settings_.flush();  // a toggle is written at once
    if (stage_) stage_->setInteracts(value);
}

void AppModel::setPetName(const QString& value) {
    const QString name = shell::keptName(value);
    if (store(petName_, name)) emit petNameChanged();
    settings_.set(keys::petName, name.toStdString());
}

void AppModel::setCompanionName(const QString& value) {
    const QString name = shell::keptName(value);
    if (store(companionName_, name)) emit companionNameChanged();
    settings_.set(keys::companionName, name.toStdString());
}

void AppModel::setTally(const DailyTally& tally) {
    if (store(tally_, tally)) emit tallyChanged();
    settings_.set(keys::dailyTally, nlohmann::json(tally_));
}

}  // namespace pelto
