#pragma once

#include <optional>

#include <QObject>
#include <QString>

#include <QDBusMessage>

#include "pelto_app_export.hpp"

namespace pelto::platform {

// The desktop's colour scheme and animation preference, read from the settings
// portal that desktops offer on the session bus. Nothing waits on the bus: the
// values are asked for asynchronously and stay unknown until answered (or for
// good, without a portal). Later changes arrive as changed().
class PELTO_APP_EXPORT AppearancePortal : public QObject {
    Q_OBJECT
public:
    // Empty address: the process's own session bus.
    explicit AppearancePortal(const QString& busAddress = {}, QObject* parent = nullptr);
    ~AppearancePortal() override;

    // The portal's "color-scheme": 0 no preference, 1 prefers dark, 2 prefers light.
    std::optional<unsigned> colorScheme() const { return colorScheme_; }
    // GNOME's "enable-animations"; false asks for reduced motion.
    std::optional<bool> animationsEnabled() const { return animationsEnabled_; }

signals:
    void changed();

private slots:
    // SettingChanged(namespace, key, value).
    void settingChanged(const QDBusMessage& message);

private:
    void ask(const QString& group, const QString& key);
    void take(const QString& group, const QString& key, const QVariant& value);

    QString busName_;
    std::optional<unsigned> colorScheme_;
    std::optional<bool> animationsEnabled_;
};

}  // namespace pelto::platform
