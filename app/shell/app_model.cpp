/*
 * Builds the model and supplies what its parts share. The constructor takes over the environment,
 * creates the services as children of the model, reads the saved settings against the catalogue's
 * packs and passes both on to the four parts. Afterwards the model forwards catalogue changes,
 * makes downloaders on request and relays window requests to the opener.
 */
#include "app/shell/app_model.hpp"

#include <utility>

#include "app/base/build_config.hpp"
#include "app/shell/configured_value.hpp"
#include "app/shell/settings_keys.hpp"
#include "core/packs/pack_staging.hpp"

namespace pelto::shell {

// The fields are filled by position, so the order must match the struct: the feed URL and the
// version are both QString and would swap without an error.
AppEnvironment AppEnvironment::standard(SettingsStore& settings, const Clock& clock) {
    return {settings,
            clock,
            Resources(),
            userPacksFolder(),
            analyticsConfiguration,
            configuredValue("PELTO_UPDATE_FEED_URL", build_config::updateFeedURL),
            configuredValue(nullptr, build_config::version)};
}

namespace {

std::filesystem::path withoutAbandonedStaging(std::filesystem::path packsFolder) {
    // Installs killed part-way (a crash, a power cut) leave their staging behind.
    removeAbandonedStaging(packsFolder);
    return packsFolder;
}

}  // namespace

std::vector<Pack> AppModel::discoverPacks() { return discoverPacks(Resources(), userPacksFolder()); }

std::vector<Pack> AppModel::discoverPacks(const Resources& resources, const std::filesystem::path& packsFolder) {
    // The shell:: prefix is needed because inside the class the plain name finds only the static
    // members.
    return shell::discoverPacks({resources.packs(), packsFolder, resources.previews()}, logSkippedPack);
}

// Members are initialized in the order the header declares them, and the catalogue must come
// before saved_, which is read against its packs. preferences_ is given session_, status_ and
// launcher_ before they are constructed, so it must not use them while it is being built.
AppModel::AppModel(std::vector<Pack> packs, AppEnvironment environment, QObject* parent)
    : QObject(parent),
      settings_(environment.settings),
      clock_(environment.clock),
      resources_(std::move(environment.resources)),
      packsFolder_(withoutAbandonedStaging(std::move(environment.packsFolder))),
      analytics_(new Analytics(std::move(environment.analytics), this)),
      usage_(new UsageTracker(clock_, *analytics_, this)),
      catalogue_(new PackCatalogue(
          std::move(packs), [this] { return makeDownloader(); }, clock_, *analytics_, this)),
      // Read only: a clamped value reaches the file when its member is next assigned.
      saved_(SavedSettings::read(settings_, catalogue_->packs())),
      preferences_(settings_, *analytics_, *saved_, {session_, status_, launcher_}),
      session_({settings_, preferences_, *catalogue_, *analytics_, resources_, packsFolder_}, *saved_),
      status_({settings_, clock_, *usage_, session_, preferences_}, saved_->tally),
      launcher_({settings_, clock_, resources_, *analytics_, *usage_, session_, preferences_, status_,
                 [this](UtilityWindowID id, OpenRequest request) { return openWindow(id, request); }}) {
    saved_.reset();
    if (auto updater = Updater::make(environment.updateFeedURL, environment.version)) {
        // Ownership passes from the smart pointer to the model as QObject parent; with no updater
        // the member stays null.
        updater_ = updater.release();
        updater_->setParent(this);
    }
    connect(catalogue_, &PackCatalogue::packsChanged, this, &AppModel::packsChanged);
}

// The four parts are members, destroyed before the QObject base deletes its children, so the
// services outlive the parts that refer to them.
AppModel::~AppModel() = default;

std::optional<PackDownloader> AppModel::makeDownloader() const {
    std::optional<QString> debugURL;
    if (auto text = settings_.text(keys::debugPacksURL)) debugURL = QString::fromStdString(*text);
    const auto url = chosenPackServerURL(debugURL, packServerURL(resources_));
    if (!url) return std::nullopt;
    return PackDownloader(*url, packsFolder_);
}

bool AppModel::openWindow(UtilityWindowID id, OpenRequest request) {
    return !windows_ || windows_->open(id, request);
}

void AppModel::closeWindow(UtilityWindowID id) {
    if (windows_) windows_->close(id);
}

}  // namespace pelto::shell
