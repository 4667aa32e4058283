#include "core/packs/pack_index.hpp"

#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "core/packs/pack_download_error.hpp"
#include "core/packs/safe_path.hpp"

namespace pelto {
namespace {

using nlohmann::json;

[[noreturn]] void invalid() { throw PackDownloadError::invalidIndex(); }

const json& member(const json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) invalid();
    return *found;
}

std::string text(const json& object, const char* key) {
    const json& value = member(object, key);
    if (!value.is_string()) invalid();
    return value.get<std::string>();
}

std::int64_t integer(const json& object, const char* key) {
    const json& value = member(object, key);
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) invalid();
        return static_cast<std::int64_t>(number);
    }
    if (!value.is_number_integer()) invalid();
    return value.get<std::int64_t>();
}

// Each piece must be a harmless path component; that refuses NUL too, which
// would cut the path short in the file system's C interface and let two
// different index entries name one file.
bool isCleanRelativePath(std::string_view path) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        if (!isSafePathComponent(path.substr(start, end == std::string_view::npos ? end : end - start))) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace

std::int64_t PackIndex::size() const {
    std::int64_t total = 0;
    for (const File& file : files) {
        if (__builtin_add_overflow(total, file.size, &total)) return std::numeric_limits<std::int64_t>::max();
    }
    return total;
}

PackIndex PackIndex::fromJSON(std::string_view body) {
    // The parser stops at a NUL byte as if the input ended there; JSON never
    // holds a raw NUL, so whatever follows one must not pass unread.
    if (body.find('\0') != std::string_view::npos) invalid();
    json root = json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) invalid();  // also a parse failure, which yields a discarded value
    PackIndex index;
    index.id = text(root, "id");
    const json& files = member(root, "files");
    if (!files.is_array()) invalid();
    index.files.reserve(files.size());
    for (const json& entry : files) {
        if (!entry.is_object()) invalid();
        index.files.push_back(File{text(entry, "path"), integer(entry, "size"), text(entry, "sha256")});
    }
    return index;
}

std::string PackIndex::toJSON() const {
    json list = json::array();
    for (const File& file : files) list.push_back({{"path", file.path}, {"size", file.size}, {"sha256", file.sha256}});
    return json{{"id", id}, {"files", std::move(list)}}.dump();
}

bool isValidIndex(const PackIndex& index) {
    if (index.files.empty()) return false;
    std::unordered_set<std::string_view> paths;
    std::int64_t total = 0;
    for (const PackIndex::File& file : index.files) {
        if (!isCleanRelativePath(file.path)) return false;
        if (!paths.insert(file.path).second) return false;
        if (file.size < 0 || file.size > kMaxPackFileBytes) return false;
        total += file.size;  // each term is capped, so this cannot overflow before the check below trips
        if (total > kMaxPackBytes) return false;
        if (file.sha256.size() != 64) return false;
    }
    return true;
}

bool isSafePackId(std::string_view id) {
    // Leaves room for the "-" and the UUID that name the staging folder within
    // the file system's 255-byte name limit.
    constexpr std::size_t kMaxIdBytes = 200;
    return id.size() <= kMaxIdBytes && isSafePathComponent(id);
}

}  // namespace pelto
