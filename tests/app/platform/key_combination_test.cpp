/*
 * Checks how shortcut texts are parsed and written back in one canonical form, and how the types
 * offered by a drag are sorted into files or links, text, or neither.
 */
#include <gtest/gtest.h>

#include "app/platform/drag_pasteboard.hpp"
#include "app/platform/key_combination.hpp"

namespace pelto::platform {
namespace {

TEST(KeyCombination, DefaultVisibilityShortcutReadsTheLinuxWay) {
    EXPECT_EQ(kToggleVisibility, "toggleVisibility");
    EXPECT_EQ(kToggleVisibilityDefault.description(), "Ctrl+Alt+Super+H");
    EXPECT_EQ(KeyCombination::parse("Ctrl+Alt+Super+H"), kToggleVisibilityDefault);
}

TEST(KeyCombination, ParsesWhatItDescribes) {
    struct Case {
        const char* text;
        std::optional<std::string> description;
    };
    // Modifiers and letter keys match in any case and come back in a fixed order. In "Ctrl++" the
    // last plus is the key itself, while "Ctrl+" names no key and fails. A repeated modifier, an
    // unknown one, modifiers alone and a key name with a space in it fail too.
    const Case cases[] = {
        {"ctrl+alt+super+h", "Ctrl+Alt+Super+H"},
        {"Super+Alt+Control+h", "Ctrl+Alt+Super+H"},  // modifiers in any order
        {"Shift+F5", "Shift+F5"},
        {"space", "space"},
        {"Ctrl++", "Ctrl++"},
        {"", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"Ctrl+Ctrl+H", std::nullopt},
        {"Hyper+H", std::nullopt},
        {"Ctrl+Alt", std::nullopt},
        {"Ctrl+page up", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = KeyCombination::parse(c.text);
        // Once both sides agree on having a value, the description can be dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.description.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->description(), *c.description) << c.text;
        }
    }
}

TEST(DragTypes, FilesAndLinksTravelAsUriLists) {
    const std::vector<std::string> files{"text/uri-list", "text/plain"};
    // A link counts by its browser type alone, with no URI list beside it.
    const std::vector<std::string> link{"text/x-moz-url", "UTF8_STRING"};
    const std::vector<std::string> text{"UTF8_STRING", "text/plain;charset=utf-8"};
    const std::vector<std::string> image{"image/png"};
    EXPECT_TRUE(offersFilesOrLinks(files));
    EXPECT_TRUE(offersFilesOrLinks(link));
    EXPECT_FALSE(offersFilesOrLinks(text));
    EXPECT_FALSE(offersFilesOrLinks(image));
    EXPECT_TRUE(offersText(text));
    EXPECT_FALSE(offersText(image));
}

}  // namespace
}  // namespace pelto::platform
