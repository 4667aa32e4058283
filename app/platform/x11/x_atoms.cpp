/*
 * Fills an XAtoms by pairing each name with the address of its member, then interning all the
 * names in one call.
 */
#include "app/platform/x11/x_atoms.hpp"

#include <iterator>
#include <string>
#include <vector>

namespace pelto::platform::x11 {

XAtoms XAtoms::intern(Display* display) {
    XAtoms atoms;
    std::vector<std::string> names;
    std::vector<Atom*> targets;
#define PELTO_X_ATOM_NAME(name)    \
    names.emplace_back(#name);     \
    targets.push_back(&atoms.name);
    PELTO_X_ATOMS(PELTO_X_ATOM_NAME)
#undef PELTO_X_ATOM_NAME
    for (std::size_t i = 0; i < std::size(kWindowTypes); ++i) {
        names.emplace_back(kWindowTypes[i]);
        targets.push_back(&atoms.windowTypes[i]);
    }
    std::vector<char*> pointers;
    // These point into the strings' own buffers, so names must not change before the call.
    for (std::string& name : names) pointers.push_back(name.data());
    std::vector<Atom> values(names.size(), None);
    // False makes the server create atoms that do not exist yet.
    XInternAtoms(display, pointers.data(), static_cast<int>(pointers.size()), False, values.data());
    for (std::size_t i = 0; i < targets.size(); ++i) *targets[i] = values[i];
    return atoms;
}

}  // namespace pelto::platform::x11
