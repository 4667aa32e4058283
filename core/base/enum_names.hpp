#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace pelto {

// Every vocabulary is an enum class whose cases run 0, 1, 2, ... in declaration
// order, with one table of names beside it:
//
//     template <> struct EnumNames<PetState> {
//         static constexpr std::array<std::string_view, 35> names{"idle", ...};
//     };
//
// The table alone gives the text form, the exact parse and the list of cases.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = requires { EnumNames<E>::names; };

template <NamedEnum E>
constexpr std::size_t caseCount() {
    return EnumNames<E>::names.size();
}

template <NamedEnum E>
constexpr std::string_view toString(E value) {
    return EnumNames<E>::names[static_cast<std::size_t>(value)];
}

// Exact match only: letter case counts, nothing is trimmed.
template <NamedEnum E>
constexpr std::optional<E> parseEnum(std::string_view text) {
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return static_cast<E>(i);
    }
    return std::nullopt;
}

template <NamedEnum E>
constexpr std::array<E, caseCount<E>()> allCases() {
    std::array<E, caseCount<E>()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i] = static_cast<E>(i);
    return cases;
}

}  // namespace pelto
