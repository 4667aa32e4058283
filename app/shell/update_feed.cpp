/*
 * Turns the bytes of a feed into checked values, or into a sentence saying what is wrong with
 * them. Parsing stops at the first fault, and a feed that gets through has a version dottedVersion
 * can read. Versions become lists of numbers, which compareVersions weighs part by part.
 */
#include "app/shell/update_feed.hpp"

#include <algorithm>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>


namespace pelto::shell {

std::variant<UpdateFeed, QString> parseUpdateFeed(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) return QStringLiteral("The update feed is not JSON: %1.").arg(error.errorString());
    if (!document.isObject()) return QStringLiteral("The update feed is not a JSON object.");
    const QJsonObject object = document.object();
    // Tells a missing key from a wrong type: missing gives empty text, a number or null gives
    // nullopt. A missing version still fails below, since dottedVersion refuses empty text.
    const auto text = [&](const char* key) -> std::optional<QString> {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined()) return QString();
        if (!value.isString()) return std::nullopt;
        return value.toString();
    };
    const auto version = text("version"), url = text("url"), notes = text("notes");
    if (!version || !dottedVersion(*version)) return QStringLiteral("The update feed names no version.");
    if (!url || !notes) return QStringLiteral("The update feed's \"url\" and \"notes\" must be texts.");
    return UpdateFeed{*version, *url, *notes};
}

std::optional<std::vector<unsigned long long>> dottedVersion(const QString& text) {
    std::vector<unsigned long long> parts;
    for (const QString& part : text.split(QLatin1Char('.'))) {
        // split keeps empty parts, so "1..2" and "1." are refused here; `fits` catches numbers too
        // large for the type.
        const bool digitsOnly =
            !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        bool fits = false;
        const unsigned long long value = part.toULongLong(&fits);
        if (!digitsOnly || !fits) return std::nullopt;
        parts.push_back(value);
    }
    return parts;
}

int compareVersions(const std::vector<unsigned long long>& a, const std::vector<unsigned long long>& b) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        // Parts are compared as numbers: 1.10 is newer than 1.9 because 10 > 9.
        const unsigned long long left = i < a.size() ? a[i] : 0, right = i < b.size() ? b[i] : 0;
        if (left != right) return left < right ? -1 : 1;
    }
    return 0;
}

}  // namespace pelto::shell
