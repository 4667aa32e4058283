#pragma once

namespace pelto::shell {

// Stores the value and tells only of a real change.
template <typename T>
bool storeChanged(T& member, const T& value) {
    if (member == value) return false;
    member = value;
    return true;
}

}  // namespace pelto::shell
