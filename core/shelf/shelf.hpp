#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace pelto {

// What the holding box keeps while the application runs: files, links and
// text the user dropped on it. Nothing here is ever saved.
struct Shelf {
    struct File {
        std::filesystem::path path;
        friend bool operator==(const File&, const File&) = default;
    };
    struct Link {
        std::string url;
        friend bool operator==(const Link&, const Link&) = default;
    };
    struct Text {
        std::string text;
        friend bool operator==(const Text&, const Text&) = default;
    };
    using Item = std::variant<File, Link, Text>;

    std::vector<Item> items;
};

// Follows a drag of files or links that started anywhere on screen.
struct DragWatcher {
    bool isDragging = false;
};

}  // namespace pelto
