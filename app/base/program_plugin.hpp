#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <QObject>

namespace pelto {

// Loads one of the program's own Qt plugins (the quick views, the sound
// output) and returns its root object. Before any of the plugin's code runs,
// it must be a Qt plugin that this program's Qt accepts and offer exactly
// `iid`, whose version part changes with every version of the program, so a
// plugin from another build is refused rather than called with objects laid
// out differently. Every symbol is bound as it loads, and it stays loaded until
// exit. Throws std::runtime_error naming the file and the reason.
QObject* loadPluginObject(const std::filesystem::path& file, const char* iid);

// The interface `Interface` (declared with Q_DECLARE_INTERFACE) that the plugin
// in `file` offers; owned by the plugin, living until exit.
template <typename Interface>
Interface* loadPlugin(const std::filesystem::path& file) {
    const char* iid = qobject_interface_iid<Interface*>();
    auto* offered = qobject_cast<Interface*>(loadPluginObject(file, iid));
    if (offered == nullptr) throw std::runtime_error(file.string() + " does not offer " + iid);
    return offered;
}

}  // namespace pelto
