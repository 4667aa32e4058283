/*
 * Walks two names side by side with one cursor each, comparing digit runs as whole numbers and
 * other characters singly, until a difference or an end decides.
 */
#include "core/packs/natural_order.hpp"

namespace pelto {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Moves the caller's cursor past the run, which is why the comparison loop can continue without
// stepping.
std::string_view digitRun(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return text.substr(start, at - start);
}

// Compares two digit runs by value without converting them, so runs of any
// length work: leading zeros are skipped, then the longer run is larger.
int compareNumbers(std::string_view a, std::string_view b) {
    while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
    while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // At equal length, character order is numeric order.
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

int naturalCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const int order = compareNumbers(digitRun(a, i), digitRun(b, j));
            if (order != 0) return order;
            continue;
        }
        const char x = folded(a[i]);
        const char y = folded(b[j]);
        // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        ++i;
        ++j;
    }
    // The name with text left over sorts later.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    // Reached by pairs such as "f02" and "f2"; here "f02" comes first.
    const int plain = a.compare(b);
    return plain < 0 ? -1 : (plain > 0 ? 1 : 0);
}

}  // namespace pelto
