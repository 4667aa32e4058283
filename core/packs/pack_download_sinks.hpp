#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/packs/pack_index.hpp"
#include "core/packs/pack_transfers.hpp"
#include "core/packs/sha256.hpp"

namespace pelto {

// Keeps a body in memory up to a cap; a longer body fails as an invalid index,
// the only thing the downloader reads this way.
class IndexBodySink : public TransferSink {
public:
    explicit IndexBodySink(std::int64_t cap) : cap_(cap) {}
    void receive(std::span<const std::byte> bytes) override;
    void complete() override {}
    const std::string& body() const { return body_; }

private:
    std::int64_t cap_;
    std::string body_;
};

// One file of a pack: streamed into a private part file while it is hashed,
// stopped as soon as it outgrows its declared size, and renamed to its place in
// the staging folder only once its size and digest both match. Every failure is
// PackDownloadError::corrupt with the index's path, or the file system's error.
class VerifiedFileSink : public TransferSink {
public:
    // partTemplate: an mkstemp template beside the staging folder; target: the
    // file's place inside the staging folder.
    VerifiedFileSink(PackIndex::File file, const std::string& partTemplate, std::filesystem::path target);
    ~VerifiedFileSink() override;
    VerifiedFileSink(const VerifiedFileSink&) = delete;
    VerifiedFileSink& operator=(const VerifiedFileSink&) = delete;

    void receive(std::span<const std::byte> bytes) override;
    void complete() override;
    std::int64_t bytesWritten() const { return received_; }

private:
    PackIndex::File file_;
    std::filesystem::path part_;
    std::filesystem::path target_;
    int fd_ = -1;
    bool placed_ = false;
    std::int64_t received_ = 0;
    Sha256 hash_;
};

}  // namespace pelto
