/*
 * Lets a set environment variable win over the built-in text, which is read as UTF-8 by its
 * length.
 */
#include "app/shell/configured_value.hpp"

namespace pelto::shell {

QString configuredValue(const char* variable, std::string_view built) {
    if (variable && qEnvironmentVariableIsSet(variable)) return qEnvironmentVariable(variable);
    return QString::fromUtf8(built.data(), static_cast<qsizetype>(built.size()));
}

}  // namespace pelto::shell
