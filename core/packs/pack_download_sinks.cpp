/*
 * Takes in downloaded bodies, one kind of sink in memory and one on disk. Chunks arrive through
 * receive() in order; for a file, complete() then checks digest and size, closes the part file and
 * renames it to its target. A file sink destroyed before that rename removes its part file.
 */
#include "core/packs/pack_download_sinks.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/packs/pack_download_error.hpp"

namespace pelto {

namespace fs = std::filesystem;

namespace {

// Reads errno, so it must be called straight after the system call that failed.
[[noreturn]] void fileError(const char* what, const fs::path& where) {
    throw fs::filesystem_error(what, where, std::error_code(errno, std::generic_category()));
}

std::string lowerCased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

void IndexBodySink::receive(std::span<const std::byte> bytes) {
    if (static_cast<std::int64_t>(body_.size() + bytes.size()) > cap_) throw PackDownloadError::invalidIndex();
    body_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

VerifiedFileSink::VerifiedFileSink(PackIndex::File file, const std::string& partTemplate, fs::path target)
    : file_(std::move(file)), target_(std::move(target)) {
    // mkostemp writes the name it picks over the template, hence the copy.
    std::string name = partTemplate;
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) fileError("cannot create a part file", partTemplate);
    part_ = name;
}

VerifiedFileSink::~VerifiedFileSink() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) {
        // A part file that stays is removed at the next start.
        std::error_code ignored;
        fs::remove(part_, ignored);
    }
}

// With 8 of 10 bytes received, a chunk of 3 exceeds the 2 left and throws before any of it is
// hashed or written.
void VerifiedFileSink::receive(std::span<const std::byte> bytes) {
    // Past the declared size the file is wrong whatever follows: stop at once
    // rather than let an endless body fill the disk.
    if (static_cast<std::int64_t>(bytes.size()) > file_.size - received_) throw PackDownloadError::corrupt(file_.path);
    hash_.update(bytes);
    const std::byte* data = bytes.data();
    std::size_t left = bytes.size();
    // write() may take fewer bytes than offered, so the rest is offered again.
    while (left > 0) {
        ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            fileError("cannot write a part file", part_);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    received_ += static_cast<std::int64_t>(bytes.size());
}

void VerifiedFileSink::complete() {
    const std::string digest = sha256Hex(hash_.finish());
    if (digest != lowerCased(file_.sha256) || received_ != file_.size) throw PackDownloadError::corrupt(file_.path);
    const int fd = fd_;
    // Cleared before the close, so the destructor cannot close the same number again if this close
    // fails.
    fd_ = -1;
    if (::close(fd) != 0) fileError("cannot finish a part file", part_);
    fs::create_directories(target_.parent_path());
    fs::rename(part_, target_);
    // Set last: if creating the folder or renaming throws, the destructor still removes the part
    // file.
    placed_ = true;
}

}  // namespace pelto
