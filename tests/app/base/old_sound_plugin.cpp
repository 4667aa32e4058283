// A sound plugin as an older version of the program built it: the loader must
// refuse it by its interface id before any of its code runs.
#include <QObject>
#include <QtPlugin>

class OldSoundPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.pelto.Pelto.SoundOutput/0.0.1")
};

#include "old_sound_plugin.moc"
