#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace pelto {

// What the holding box keeps while the application runs: files, links and
// text the user dropped on it, oldest first. Nothing here is ever saved.
struct Shelf {
    // One kept thing. The three kinds are told apart: a file and a link to the
    // same place are different items.
    struct Item {
        // A file or folder on this machine, by its absolute path.
        struct File {
            std::filesystem::path path;
            friend bool operator==(const File&, const File&) = default;
        };
        // Any other URL (a web address, a mail address), as written.
        struct Link {
            std::string url;
            friend bool operator==(const Link&, const Link&) = default;
        };
        // Plain text, kept whole with all its lines (UTF-8).
        struct Text {
            std::string text;
            // Canonically equivalent texts (a precomposed letter and its
            // decomposed spelling) are the same text.
            friend bool operator==(const Text& a, const Text& b);
        };
        using Value = std::variant<File, Link, Text>;

        static Item file(std::filesystem::path path) { return Item{File{std::move(path)}}; }
        static Item link(std::string url) { return Item{Link{std::move(url)}}; }
        static Item text(std::string text) { return Item{Text{std::move(text)}}; }

        Value value;

        // The one line the box shows for the item: a file's name, a link's host
        // (the whole address when it has none), or a text's first line that is
        // not empty, trimmed and cut to 40 user-perceived characters.
        std::string title() const;

        friend bool operator==(const Item&, const Item&) = default;
    };

    std::vector<Item> items;

    // Appends, in the given order, each given item not yet kept; the number appended.
    std::size_t add(std::span<const Item> added);
    // Drops every kept item equal to one of the given ones; the rest keep their order.
    void remove(std::span<const Item> removed);

    friend bool operator==(const Shelf&, const Shelf&) = default;
};

// Tells when a drag of wanted content has begun anywhere on screen, judged by
// the drag pasteboard's change count, which every new drag raises. The caller
// reads the count and decides what is wanted.
class DragWatcher {
public:
    explicit DragWatcher(long changeCount = 0) : seen_(changeCount) {}

    bool isDragging() const { return isDragging_; }

    // True exactly when this call began a wanted drag. A count already seen
    // changes nothing and leaves `isWanted` uncalled; a new one is asked once.
    bool dragged(long changeCount, const std::function<bool()>& isWanted);
    // The button went up: no drag any more. Whether one was under way.
    bool released();

    friend bool operator==(const DragWatcher&, const DragWatcher&) = default;

private:
    long seen_ = 0;
    bool isDragging_ = false;
};

}  // namespace pelto

template <>
struct std::hash<pelto::Shelf::Item> {
    std::size_t operator()(const pelto::Shelf::Item& item) const noexcept;
};
