/*
 * Checks the rules by which a shelf takes in, drops and titles its items, and by which a drag
 * watcher tells one drag from the next. Two items are equal when kind and content agree, with
 * canonically equivalent texts taken as the same content, and the tests for adding, removing and
 * hashing each probe that rule. Every row of the adding table gets a new shelf, so no row sees
 * another's items. The watcher tests instead lead one watcher through a sequence in which each
 * answer depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shelf/shelf.hpp"

namespace pelto {
namespace {

using Item = Shelf::Item;

const Item a = Item::file("/home/me/a.pdf");
const Item b = Item::link("https://example.org/b");
const Item c = Item::text("c");
const Item d = Item::file("/home/me/d");

TEST(ShelfAdd, AppendsOnlyNewItemsInTheGivenOrderAndCountsThem) {
    struct Case {
        const char* name;
        std::vector<Item> before;
        std::vector<Item> added;
        std::size_t count;
        std::vector<Item> after;
    };
    // The item c is used in this table, so the table has to come before the loop, whose variable
    // of the same name hides that item.
    const Case cases[] = {
        {"a repeat within one call counts once", {}, {a, a}, 1, {a}},
        {"nothing given", {a}, {}, 0, {a}},
        {"the present item is skipped", {a}, {b, a, c}, 2, {a, b, c}},
        {"everything already there", {a, b}, {b, a}, 0, {a, b}},
        {"a file and a link of one place are two items", {Item::file("/tmp/x")}, {Item::link("file:///tmp/x")}, 1,
         {Item::file("/tmp/x"), Item::link("file:///tmp/x")}},
        {"canonically equivalent texts are one item", {Item::text("caf\u00e9")}, {Item::text("cafe\u0301")}, 0,
         {Item::text("caf\u00e9")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shelf shelf{c.before};
        // The return value is the number of items really appended: {b, a, c} given to a shelf
        // holding a counts 2. This call also changes the shelf, so it must precede the check of
        // the items.
        EXPECT_EQ(shelf.add(c.added), c.count);
        EXPECT_EQ(shelf.items, c.after);
    }
}

TEST(ShelfRemove, DropsEveryMatchKeepingTheRestInOrder) {
    Shelf shelf{{a, b, c, d}};
    // The list to remove is in another order than the shelf, which must not matter for what stays.
    shelf.remove(std::vector<Item>{c, a});
    EXPECT_EQ(shelf.items, (std::vector<Item>{b, d}));
    // The link carries the very path of the file d but is of another kind, so d has to survive.
    shelf.remove(std::vector<Item>{Item::text("not there"), Item::link("/home/me/d")});
    EXPECT_EQ(shelf.items, (std::vector<Item>{b, d}));
}

TEST(ShelfItem, EqualItemsHashEquallyAndKindsStayApart) {
    const std::hash<Item> hash;
    // Equal items must hash equally or a hash container would keep both spellings.
    EXPECT_EQ(hash(Item::text("caf\u00e9")), hash(Item::text("cafe\u0301")));
    EXPECT_EQ(hash(Item::link("https://x.org/")), hash(Item::link("https://x.org/")));
    EXPECT_NE(Item::text("https://x.org/"), Item::link("https://x.org/"));
    // Unequal items may lawfully share a hash; expecting a difference here demands that the kind
    // goes into the hash, not just the string.
    EXPECT_NE(hash(Item::text("https://x.org/")), hash(Item::link("https://x.org/")));
}

TEST(ShelfAdd, ManyDistinctItemsAreAllKeptInOrder) {
    std::vector<Item> drop;
    for (int i = 0; i < 20'000; ++i) drop.push_back(Item::file("/home/me/" + std::to_string(i)));
    // The list now has 20,001 entries, the last repeating the first, so the add below still counts
    // 20,000.
    drop.push_back(drop.front());
    Shelf shelf;
    EXPECT_EQ(shelf.add(drop), 20'000u);
    EXPECT_EQ(shelf.items.back(), Item::file("/home/me/19999"));
    EXPECT_EQ(shelf.add(drop), 0u);
    // Starting at 1 and taking 19,999 entries leaves out the first item and its repeat at the end.
    // Had the repeat been included, the first item would go as well and the shelf would be empty.
    shelf.remove(std::span(drop).subspan(1, drop.size() - 2));
    EXPECT_EQ(shelf.items, std::vector<Item>{drop.front()});
}

TEST(ShelfItem, AHugeTextsTitleComesFromItsFirstLine) {
    const std::string line = "  " + std::string(10'000, 'x') + "   ";
    // Both empty lines are skipped and the leading spaces trimmed before the cut, so all 40
    // characters are letters.
    EXPECT_EQ(Item::text("\n\n" + line + "\n" + std::string(1 << 20, 'y')).title(), std::string(40, 'x'));
    EXPECT_EQ(Item::text("a" + std::string(10'000, ' ') + "\nb").title(), "a") << "the line's end is trimmed however far";
    std::string marks = "e";
    // All these combining marks attach to the one letter, so the text is a single user-perceived
    // character. Only a non-empty title is asked for, not its exact length.
    for (int i = 0; i < 5'000; ++i) marks += "\u0301";
    EXPECT_FALSE(Item::text(marks).title().empty()) << "one character of many marks still shows";
}

TEST(ShelfItem, Titles) {
    struct Case {
        const char* name;
        Item item;
        std::string title;
    };
    const std::string hundred(100, 'x');
    // An empty line and a blank one differ: leading breaks are skipped, but a line of spaces
    // counts as the first line and is then trimmed to nothing, so "letters" is never reached.
    // Links with no host, or an empty one, show the whole link.
    const Case cases[] = {
        {"a file's name with its extension", Item::file("/home/me/Report 2.pdf"), "Report 2.pdf"},
        {"a folder, also with a trailing separator", Item::file("/home/me/Photos/"), "Photos"},
        {"the root folder", Item::file("/"), "/"},
        {"a link's host only", Item::link("https://user@www.example.org:8443/a/b?q=1#top"), "www.example.org"},
        {"a host stays percent-encoded", Item::link("http://caf%C3%A9.example/"), "caf%C3%A9.example"},
        {"an IPv6 host", Item::link("http://[::1]:8080/"), "::1"},
        {"a link without a host", Item::link("mailto:someone@example.org"), "mailto:someone@example.org"},
        {"an empty host", Item::link("news:///x"), "news:///x"},
        {"the first line that is not empty, trimmed", Item::text("\n\nwords of a line  \nsecond line"),
         "words of a line"},
        {"breaks of every kind end a line", Item::text("\r\n\u2028one\u0085two"), "one"},
        {"tabs and no-break spaces are trimmed", Item::text("\t\u00a0 inner\u2003\t"), "inner"},
        {"a long line is cut to 40 characters", Item::text(hundred), hundred.substr(0, 40)},
        {"a blank first line gives an empty title", Item::text("   \nletters"), ""},
        {"an empty text", Item::text(""), ""},
        {"only breaks", Item::text("\n\r\n\n"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.title(), c.title);
    }
}

TEST(ShelfItem, TextTitlesCountUserPerceivedCharacters) {
    // 39 letters, then an accented letter spelled with a combining mark, an
    // emoji family joined by zero-width joiners, and a flag: the cut keeps the
    // accented letter whole and stops before the family.
    const std::string head(39, 'a');
    const std::string accented = "e\u0301";
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    EXPECT_EQ(Item::text(head + accented + family + "\U0001F1EB\U0001F1EE").title(), head + accented);
    // Forty emoji and flags count forty.
    std::string emoji;
    // Each round adds two visible characters made of seven code points, so 20 rounds give 40
    // characters but 140 code points. A cut by code points would end far too early.
    for (int i = 0; i < 20; ++i) emoji += family + "\U0001F1EB\U0001F1EE";
    EXPECT_EQ(Item::text(emoji + "tail").title(), emoji);
}

TEST(DragWatcher, FollowsWantedDragsByTheirChangeCount) {
    DragWatcher watcher(5);
    int asked = 0;
    // Builds a predicate with a fixed answer that counts its calls, so the test can tell whether
    // the watcher consulted it. The answer is captured by value because the parameter is gone once
    // this returns.
    const auto wanted = [&](bool answer) {
        return [&asked, answer] {
            ++asked;
            return answer;
        };
    };
    EXPECT_FALSE(watcher.dragged(5, wanted(true)));
    EXPECT_EQ(asked, 0) << "a count already seen is not judged";
    EXPECT_TRUE(watcher.dragged(6, wanted(true)));
    EXPECT_TRUE(watcher.isDragging());
    EXPECT_FALSE(watcher.dragged(6, wanted(true)));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(watcher.dragged(7, wanted(true))) << "a missed release: still the same drag";
    EXPECT_TRUE(watcher.isDragging());
    EXPECT_TRUE(watcher.released());
    EXPECT_FALSE(watcher.released());
    // Equality covers the state left after the release: no drag under way, and 7 remembered as the
    // last count seen.
    EXPECT_EQ(watcher, DragWatcher(7));
}

TEST(DragWatcher, UnwantedContentEndsADragWithoutBeginningOne) {
    DragWatcher watcher(0);
    const auto text = [] { return false; };
    EXPECT_FALSE(watcher.dragged(1, text));
    EXPECT_FALSE(watcher.isDragging());
    ASSERT_TRUE(watcher.dragged(2, [] { return true; }));
    // A new count with unwanted content ends the drag that count 2 began, so the release below has
    // nothing left to end.
    EXPECT_FALSE(watcher.dragged(3, text));
    EXPECT_FALSE(watcher.isDragging());
    EXPECT_FALSE(watcher.released());
}

}  // namespace
}  // namespace pelto
