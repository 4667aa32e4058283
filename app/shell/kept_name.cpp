/*
 * Cuts the spaces and tabs from both ends of a typed name; a name of nothing but blanks comes out
 * empty.
 */
#include "app/shell/kept_name.hpp"

namespace pelto::shell {

QString keptName(const QString& typed) {
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = typed.size();
    while (start < end && isBlank(typed[start])) ++start;
    while (end > start && isBlank(typed[end - 1])) --end;
    return typed.mid(start, end - start);
}

}  // namespace pelto::shell
