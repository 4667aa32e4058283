#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/packs/pack.hpp"

namespace pelto::choice {

// Where the download card gets a preview pack installed. The application model
// answers for the real program; tests script it.
class PackInstallSource {
public:
    using Ticket = std::uint64_t;
    // May be called on any thread.
    using Progress = std::function<void(double fraction)>;
    // On the main thread, possibly before installPack returns; none when the
    // install failed (the card shows every error alike).
    using Completion = std::function<void(const std::optional<Pack>& installed)>;

    virtual ~PackInstallSource() = default;
    virtual Ticket installPack(const Pack& pack, Progress progress, Completion completion) = 0;
    // After this, neither callback of the ticket is called again.
    virtual void cancelInstall(Ticket ticket) = 0;
};

}  // namespace pelto::choice
