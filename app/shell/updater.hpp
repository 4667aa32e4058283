#pragma once

#include <functional>
#include <memory>
#include <set>

#include <QObject>
#include <QString>
#include <QUrl>

#include "app/shell/update_notice.hpp"

class QNetworkAccessManager;

namespace pelto::shell {

// Checks the update feed and tells the user about a newer release; it never
// downloads or installs anything. The feed must be https (plain http only on
// loopback), at most 64 KiB, and answer within 15 s.
class Updater : public QObject {
    Q_OBJECT

public:
    using Presenter = std::function<void(const UpdateNotice&)>;

    // None without a feed URL: updates are then simply not offered. Otherwise
    // the updater is started at once on its quiet schedule.
    static std::unique_ptr<Updater> make(const QString& feedURL, const QString& currentVersion,
                                         Presenter present = showUpdateDialog);

    Updater(QUrl feed, QString currentVersion, Presenter present = showUpdateDialog, QObject* parent = nullptr);

    // The quiet schedule: a check a minute from now, then one a day. It speaks
    // up only about a newer version, and about each version once per run.
    void start();

    // The menu's check: always answers, whatever the outcome.
    void checkForUpdates();

private:
    enum class Mode { quiet, answering };

    void check(Mode mode);
    void conclude(Mode mode, const UpdateNotice& notice, const QString& version);

    QUrl feed_;
    QString currentVersion_;
    Presenter present_;
    QNetworkAccessManager* network_ = nullptr;
    std::set<QString> announced_;
};

}  // namespace pelto::shell
