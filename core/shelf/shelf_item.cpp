#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/shelf/shelf.hpp"

namespace pelto {
namespace {

// A title shows at most this many user-perceived characters of a text.
constexpr int kTextTitleLength = 40;

icu::UnicodeString unicode(const std::string& text) { return icu::UnicodeString::fromUTF8(text); }

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool isLineBreak(UChar32 c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isTrimmed(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

std::string fileTitle(const std::filesystem::path& path) {
    // A folder may end in a separator; its name is the last named component.
    std::filesystem::path last;
    for (const auto& part : path) {
        if (!part.empty()) last = part;
    }
    return last.string();
}

std::string linkTitle(const std::string& url) {
    // scheme ":" "//" [userinfo "@"] host [":" port] ...
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || url.compare(colon + 1, 2, "//") != 0) return url;
    const std::size_t start = colon + 3;
    const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
    std::string authority = url.substr(start, end - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close != std::string::npos) host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return host.empty() ? url : host;
}

// Only the start of a line can show in a title; converting a long line whole
// for every title would cost time in proportion to what is dropped.
constexpr int32_t kTitleWindowBytes = 4096;

std::string textTitle(const std::string& text) {
    // Walked in UTF-8 as it stands: a dropped text may be many megabytes.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    const auto peek = [&](int32_t at) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        return std::pair{c, at};
    };
    const auto before = [&](int32_t at) {
        UChar32 c = 0;
        U8_PREV(bytes, 0, at, c);
        return std::pair{c, at};
    };
    // The first line that is not empty: runs of breaks yield no lines.
    int32_t start = 0;
    while (start < length && isLineBreak(peek(start).first)) start = peek(start).second;
    int32_t end = start;
    while (end < length && !isLineBreak(peek(end).first)) end = peek(end).second;
    // A blank first line stays blank: the next line is not taken instead.
    while (start < end && isTrimmed(peek(start).first)) start = peek(start).second;
    while (end > start && isTrimmed(before(end).first)) end = before(end).second;
    int32_t stop = std::min(end, start + kTitleWindowBytes);
    if (stop < end) U8_SET_CP_START(bytes, start, stop);
    const icu::UnicodeString line = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data() + start, static_cast<int32_t>(stop - start)));

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) {
        // Without the segmentation rules, code points are the nearest thing.
        return utf8(line.tempSubString(0, line.moveIndex32(0, kTextTitleLength)));
    }
    characters->setText(line);
    int32_t cut = characters->first();
    for (int i = 0; i < kTextTitleLength; ++i) {
        const int32_t next = characters->next();
        if (next == icu::BreakIterator::DONE) break;
        cut = next;
    }
    return utf8(line.tempSubString(0, cut));
}

}  // namespace

bool operator==(const Shelf::Item::Text& a, const Shelf::Item::Text& b) {
    if (a.text == b.text) return true;
    const icu::UnicodeString left = unicode(a.text);
    const icu::UnicodeString right = unicode(b.text);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t order = unorm_compare(left.getBuffer(), left.length(), right.getBuffer(), right.length(), 0, &status);
    return U_SUCCESS(status) && order == 0;
}

std::string Shelf::Item::title() const {
    return std::visit(
        [](const auto& payload) -> std::string {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, File>) return fileTitle(payload.path);
            if constexpr (std::is_same_v<T, Link>) return linkTitle(payload.url);
            if constexpr (std::is_same_v<T, Text>) return textTitle(payload.text);
        },
        value);
}

}  // namespace pelto

std::size_t std::hash<pelto::Shelf::Item>::operator()(const pelto::Shelf::Item& item) const noexcept {
    using pelto::Shelf;
    std::size_t payload = 0;
    if (const auto* file = std::get_if<Shelf::Item::File>(&item.value)) {
        payload = std::hash<std::filesystem::path>{}(file->path);
    } else if (const auto* link = std::get_if<Shelf::Item::Link>(&item.value)) {
        payload = std::hash<std::string>{}(link->url);
    } else {
        // Canonically equivalent texts are equal, so they hash in one form.
        const auto& text = std::get<Shelf::Item::Text>(item.value).text;
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* composed = icu::Normalizer2::getNFCInstance(status);
        std::string form = text;
        if (U_SUCCESS(status) && composed) {
            const icu::UnicodeString normal = composed->normalize(icu::UnicodeString::fromUTF8(text), status);
            if (U_SUCCESS(status)) {
                form.clear();
                normal.toUTF8String(form);
            }
        }
        payload = std::hash<std::string>{}(form);
    }
    // The kind goes first, so a file and a link of one place hash apart.
    const std::size_t kind = item.value.index();
    return kind * 0x9e3779b97f4a7c15ULL ^ (payload + 0x9e3779b97f4a7c15ULL + (kind << 6) + (kind >> 2));
}
