#pragma once

#include <QString>

namespace pelto::shell {

// A pet's name as it is kept: without the spaces and tabs typed around it (a
// line break stays, as typed). A field being typed in compares its text
// through this before it echoes the kept name, so a space just typed stays.
QString keptName(const QString& typed);

}  // namespace pelto::shell
