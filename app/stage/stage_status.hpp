#pragma once

#include <cstdint>

namespace pelto::stage {

// What the stage reports to its owner whenever any of it changes.
struct StageStatus {
    bool isAsleep = true;
    bool isHiddenByUser = false;
    bool isPaused = false;
    bool isShowing = false;
    std::uint32_t screenID = 0;

    friend bool operator==(const StageStatus&, const StageStatus&) = default;
};

}  // namespace pelto::stage
