#pragma once

#include <QUrl>

namespace pelto::shell {

// Whether the application may talk to `url` over the network: https anywhere,
// plain http only to this machine, where nobody else can read or alter it.
bool isTrustedWebAddress(const QUrl& url);

// Whether `url` names a loopback host: localhost, 127.0.0.0/8 or ::1.
bool isLoopbackHost(const QUrl& url);

}  // namespace pelto::shell
