#pragma once

#include <optional>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QString>

namespace pelto::shell {

// The update feed: one JSON object naming the newest release.
//
//     {"version": "1.4.2", "url": "https://…/download", "notes": "What changed"}
//
// "version" is required; "url" and "notes" may be left out.
struct UpdateFeed {
    QString version;
    QString url;
    QString notes;
};

// The feed, or why it is not one (a readable reason).
std::variant<UpdateFeed, QString> parseUpdateFeed(const QByteArray& body);

// A version as dotted whole numbers ("1.10.2"); none for anything else.
std::optional<std::vector<unsigned long long>> dottedVersion(const QString& text);

// Negative, zero or positive as `a` is older than, the same as or newer than
// `b`. Missing parts count as 0, so "1.2" equals "1.2.0".
int compareVersions(const std::vector<unsigned long long>& a, const std::vector<unsigned long long>& b);

}  // namespace pelto::shell
