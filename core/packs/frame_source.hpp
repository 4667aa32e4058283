#pragma once

#include <filesystem>
#include <variant>
#include <vector>

namespace pelto {

// Where one clip's frames come from.
struct FrameSource {
    // One image holding the frames side by side from the left.
    struct Strip {
        std::filesystem::path file;
        friend bool operator==(const Strip&, const Strip&) = default;
    };
    // One image per frame; frame i is files[i].
    struct Sequence {
        std::vector<std::filesystem::path> files;
        friend bool operator==(const Sequence&, const Sequence&) = default;
    };

    std::variant<Strip, Sequence> value;

    friend bool operator==(const FrameSource&, const FrameSource&) = default;
};

}  // namespace pelto
