// Every text the Qt Quick views draw is plain text: a name from a pack, a
// server or the user that holds markup must show as written and never load
// what an <img> names. Qt Quick's Text reads anything that looks like HTML as
// rich text unless told otherwise, so each one in our QML must say so. Stock
// controls (Button, ToolTip ...) draw their text through a Text of their own
// style, which we cannot set; they may show only fixed words.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace pelto {
namespace {

// The source with comments blanked and string literals emptied, keeping every
// line break, so braces in either cannot mislead the block search and line
// numbers still hold.
std::string codeOnly(const std::string& source) {
    std::string code = source;
    for (std::size_t i = 0; i < code.size();) {
        if (code.compare(i, 2, "//") == 0) {
            for (; i < code.size() && code[i] != '\n'; ++i) code[i] = ' ';
        } else if (code.compare(i, 2, "/*") == 0) {
            const std::size_t end = std::min(code.find("*/", i + 2), code.size() - 2) + 2;
            for (; i < end; ++i) {
                if (code[i] != '\n') code[i] = ' ';
            }
        } else if (code[i] == '"' || code[i] == '\'' || code[i] == '`') {
            const char quote = code[i++];
            for (; i < code.size() && code[i] != quote; ++i) {
                if (code[i] == '\\' && i + 1 < code.size()) code[i++] = ' ';
                if (code[i] != '\n') code[i] = ' ';
            }
            ++i;
        } else {
            ++i;
        }
    }
    return code;
}

// What a block says at its own level, without the blocks nested in it.
std::string ownLevel(const std::string& code, std::size_t open) {
    std::string own;
    int depth = 1;
    for (std::size_t i = open + 1; i < code.size() && depth > 0; ++i) {
        if (code[i] == '{') {
            ++depth;
        } else if (code[i] == '}') {
            --depth;
        } else if (depth == 1) {
            own += code[i];
        }
    }
    return own;
}

struct Finding {
    std::string where;
    std::string what;
};

std::string lineOf(const std::string& code, std::size_t at) {
    return std::to_string(1 + std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The texts of one QML file that are not plain, with the line each begins on.
std::vector<Finding> richTexts(const std::string& name, const std::string& source) {
    static const std::regex textBlock(R"((^|[^\w.])((\w+\.)?(Text|Label)\s*\{))");
    static const std::regex stockControl(R"((^|[^\w.])(Button|ToolButton|RoundButton|CheckBox|RadioButton|Switch|)"
                                         R"(TabButton|MenuItem|ItemDelegate|ToolTip)\s*\{)");
    static const std::regex plain(R"(\btextFormat\s*:\s*Text\.PlainText\b)");
    static const std::regex contentItem(R"(\bcontentItem\s*:)");
    // After codeOnly, a literal is a pair of quotes, possibly inside qsTr().
    static const std::regex boundText(R"((^|[^\w.])text\s*:(?!\s*(qsTr\s*\(\s*)?"\s*"\s*\)?\s*(;|\n|\}|$)))");
    static const std::regex attachedToolTip(R"(\bToolTip\.text\s*:(?!\s*(qsTr\s*\(\s*)?"\s*"\s*\)?\s*(;|\n|\}|$)))");

    const std::string code = codeOnly(source);
    std::vector<Finding> found;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), textBlock); it != std::sregex_iterator(); ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position(2) + it->length(2) - 1);
        if (!std::regex_search(ownLevel(code, open), plain)) {
            found.push_back({name + ":" + lineOf(code, static_cast<std::size_t>(it->position(2))), it->str(2)});
        }
    }
    for (auto it = std::sregex_iterator(code.begin(), code.end(), stockControl); it != std::sregex_iterator(); ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
        const std::string own = ownLevel(code, open);
        if (!std::regex_search(own, contentItem) && std::regex_search(own, boundText)) {
            found.push_back({name + ":" + lineOf(code, open), it->str(2) + " with a text of its style"});
        }
    }
    for (auto it = std::sregex_iterator(code.begin(), code.end(), attachedToolTip); it != std::sregex_iterator();
         ++it) {
        found.push_back({name + ":" + lineOf(code, static_cast<std::size_t>(it->position(0))), "ToolTip.text"});
    }
    return found;
}

std::string describe(const std::vector<Finding>& findings) {
    std::ostringstream text;
    for (const Finding& finding : findings) text << "\n  " << finding.where << ": " << finding.what;
    return text.str();
}

TEST(QmlPlainText, EveryTextInTheViewsIsPlain) {
    const std::filesystem::path app = std::filesystem::path(PELTO_SOURCE_DIR) / "app";
    std::vector<Finding> findings;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app)) {
        if (entry.path().extension() != ".qml") continue;
        ++files;
        std::ifstream file(entry.path());
        const std::string source{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const auto more = richTexts(std::filesystem::relative(entry.path(), app).string(), source);
        findings.insert(findings.end(), more.begin(), more.end());
    }
    EXPECT_GT(files, 10) << "the views were not found under " << app;
    EXPECT_TRUE(findings.empty()) << "texts that would read markup as HTML:" << describe(findings);
}

// The check itself, on small sources: what it must flag and what it must pass.
TEST(QmlPlainText, TheCheckFlagsEveryFormOfRichText) {
    struct Case {
        const char* name;
        const char* source;
        std::size_t findings;
    };
    const std::vector<Case> cases{
        {"a plain Text", "Text {\n text: pack.name\n textFormat: Text.PlainText\n}", 0},
        {"a Text left in AutoText", "Item {\n Text {\n  text: pack.name\n }\n}", 1},
        {"the format set on a child, not the Text", "Text {\n text: x\n Item { textFormat: Text.PlainText }\n}", 1},
        {"a rich format", "Text { text: x; textFormat: Text.RichText }", 1},
        {"a component and a content item", "component A: Text { text: x }\nT.Button { contentItem: Text { } }", 2},
        {"a qualified Label", "T.Label { text: x }", 1},
        {"a word in a comment or a string", "// Text {\nItem { property string s: \"Text { }\" }", 0},
        {"a stock button with a fixed word", "Button { text: qsTr(\"Cancel\") }\nButton { text: \"OK\" }", 0},
        {"a stock button showing a value", "Button {\n text: pack.name\n}", 1},
        {"a stock button drawing its own content", "Button { text: pack.name; contentItem: Item { } }", 0},
        {"a tool tip showing a value", "Item { ToolTip.text: pack.tagline }\nItem { ToolTip.text: qsTr(\"Hi\") }", 1},
        {"a stock Label set plain", "Label { text: pack.name; textFormat: Text.PlainText }", 0},
    };
    for (const Case& c : cases) {
        const auto findings = richTexts("case.qml", c.source);
        EXPECT_EQ(findings.size(), c.findings) << c.name << describe(findings);
    }
}

}  // namespace
}  // namespace pelto
