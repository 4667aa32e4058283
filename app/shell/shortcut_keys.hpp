#pragma once

#include <optional>

#include <QKeySequence>
#include <QString>

#include "app/platform/key_combination.hpp"

namespace pelto::shell {

// Between what the shortcut recorder captures and the keys the global grab
// takes. None for a key the grab has no name for, and for a key without Ctrl,
// Alt or Super (other than a function key): grabbed everywhere, such a key
// could no longer be typed in any program.
std::optional<platform::KeyCombination> keyCombinationFrom(const QKeySequence& sequence);

// Why keyCombinationFrom turned the recorded keys away, said in the row under
// the recorder.
QString refusalOf(const QKeySequence& sequence);

QKeySequence keySequenceFor(const platform::KeyCombination& keys);

}  // namespace pelto::shell
