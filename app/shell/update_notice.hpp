#pragma once

#include <optional>

#include <QString>
#include <QUrl>

namespace pelto::shell {

// What an update check tells the user, in the words of its dialog.
struct UpdateNotice {
    enum class Kind { available, upToDate, failed };

    Kind kind = Kind::failed;
    QString text;             // "Pelto 1.2 is available." and the like
    QString informativeText;  // the release notes, or why the check failed
    // Offered as "Open Download Page"; only ever http or https.
    std::optional<QUrl> downloadPage;
};

// Shows the notice in a dialog of its own, without blocking: "Open Download
// Page" and "Later" for a newer version, a plain acknowledgement otherwise.
void showUpdateDialog(const UpdateNotice& notice);

}  // namespace pelto::shell
