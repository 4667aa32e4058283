#include "app/base/program_plugin.hpp"

#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

namespace pelto {

QObject* loadPluginObject(const std::filesystem::path& file, const char* iid) {
    const QString name = QString::fromLocal8Bit(file.c_str());
    if (!QFileInfo(name).isFile()) throw std::runtime_error("cannot open " + file.string() + ": no such file");
    QPluginLoader loader(name);
    // Bound at once, a plugin linked against another build's library fails
    // here with the symbol it misses, not halfway through a call. The
    // libraries inside do not promise to unload cleanly, so it never unloads.
    loader.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    // The metadata is read from the file without running any of its code.
    const QString offered = loader.metaData().value(QStringLiteral("IID")).toString();
    if (offered.isEmpty()) {
        throw std::runtime_error(file.string() + " is not a plugin this program can load: " +
                                 loader.errorString().toStdString());
    }
    if (offered != QLatin1String(iid)) {
        throw std::runtime_error(file.string() + " is of another version: it offers " + offered.toStdString() +
                                 ", this program needs " + iid);
    }
    QObject* root = loader.instance();
    if (root == nullptr) throw std::runtime_error("cannot open " + file.string() + ": " + loader.errorString().toStdString());
    return root;
}

}  // namespace pelto
