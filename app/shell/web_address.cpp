/*
 * Judges a URL by its scheme and host text alone, with no name lookup.
 */
#include "app/shell/web_address.hpp"

#include <QHostAddress>

namespace pelto::shell {

bool isLoopbackHost(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    // Only an IP literal parses; any other name leaves the address null, so not loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isTrustedWebAddress(const QUrl& url) {
    // A relative URL such as "/about" can be valid yet has no host.
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https")) return true;
    return scheme == QStringLiteral("http") && isLoopbackHost(url);
}

}  // namespace pelto::shell
