#include "app/base/settings_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>
#include <vector>

#include "app/base/settings_parsing.hpp"

namespace pelto {

namespace fs = std::filesystem;

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

constexpr std::string_view kCorruptSuffix = ".corrupt";
// Copies numbered beyond this are not ours: a name like that is left alone.
constexpr int kHighestCopyNumber = 1'000'000;

fs::path copyPath(const fs::path& file, int number) {
    fs::path copy = file;
    copy += kCorruptSuffix;
    if (number > 1) copy += "." + std::to_string(number);
    return copy;
}

// The copy number a folder entry's name carries, if it is one of the file's copies.
std::optional<int> copyNumber(const std::string& name, const std::string& base) {
    const std::string stem = base + std::string(kCorruptSuffix);
    if (name == stem) return 1;
    if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.') {
        return std::nullopt;
    }
    const char* first = name.data() + stem.size() + 1;
    const char* last = name.data() + name.size();
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || *first == '0' || number < 2 || number > kHighestCopyNumber) {
        return std::nullopt;
    }
    return number;
}

std::vector<int> existingCopies(const fs::path& file) {
    std::vector<int> numbers;
    std::error_code error;
    const std::string base = file.filename().string();
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (const auto number = copyNumber(entry->path().filename().string(), base)) numbers.push_back(*number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

SettingsFileRead readSettingsFile(const fs::path& file) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting
    // for a writer that never comes.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // No file can be there yet (a file stands where a folder belongs):
        // that is a first run too, and the write will say what is wrong.
        const bool absent = errno == ENOENT || errno == ENOTDIR;
        return {absent ? SettingsFileRead::Kind::missing : SettingsFileRead::Kind::refused, {}};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > kMaxSettingsBytes) {
        return {SettingsFileRead::Kind::refused, {}};
    }
    // The file may grow while it is read: one byte past the cap is enough to know.
    SettingsFileRead result{SettingsFileRead::Kind::read, std::string(kMaxSettingsBytes + 1, '\0')};
    std::size_t filled = 0;
    while (filled < result.bytes.size()) {
        const ssize_t got = ::read(fd.get(), result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {SettingsFileRead::Kind::refused, {}};
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > kMaxSettingsBytes) return {SettingsFileRead::Kind::refused, {}};
    result.bytes.resize(filled);
    return result;
}

fs::path moveCorruptCopyAside(const fs::path& file) {
    std::vector<int> numbers = existingCopies(file);
    const int number = numbers.empty() ? 1 : numbers.back() + 1;
    if (number > kHighestCopyNumber) {
        throw fs::filesystem_error("no free name for a corrupt copy", file,
                                   std::make_error_code(std::errc::file_exists));
    }
    const fs::path copy = copyPath(file, number);
    fs::rename(file, copy);
    numbers.push_back(number);
    // Only the newest few are worth keeping; the one just made is the newest.
    const std::size_t surplus =
        numbers.size() > static_cast<std::size_t>(kKeptCorruptCopies) ? numbers.size() - kKeptCorruptCopies : 0;
    for (std::size_t i = 0; i < surplus; ++i) {
        // An old copy that stays is only clutter, and the next move aside tries again.
        std::error_code ignored;
        fs::remove(copyPath(file, numbers[i]), ignored);
    }
    return copy;
}

}  // namespace pelto
