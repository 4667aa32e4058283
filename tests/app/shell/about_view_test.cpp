/*
 * Checks how the About window credits authors and libraries, from the grouping of equal credits to
 * the labels on screen. The first tests call plain functions that turn pack credits into groups
 * and titled rows and decide which addresses may be opened. The last two build an AboutView, a
 * widget that needs a running QApplication, and look its labels up by their exact text. That makes
 * escaping visible, because a label returns its markup as it was set.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>

#include "app/shell/about_view.hpp"

namespace pelto::shell {
namespace {

// The two variants below each differ from this one in a single field, the address or the licence,
// so a split between groups can be traced to that field.
const Manifest::Credits kStudio{"Studio", "CC-BY-4.0", "https://studio.example/"};
const Manifest::Credits kStudioElsewhere{"Studio", "CC-BY-4.0", "https://other.example/"};
const Manifest::Credits kStudioOtherLicence{"Studio", "CC0-1.0", "https://studio.example/"};

std::vector<std::string> titles(const std::vector<CreditRow>& rows) {
    std::vector<std::string> out;
    for (const CreditRow& row : rows) out.push_back(row.title);
    return out;
}

TEST(AboutWindow, GroupsCreditsByAuthorLicenceAndAddress) {
    using Pairs = std::vector<std::pair<std::string, Manifest::Credits>>;
    EXPECT_TRUE(groupCredits({}).empty());
    EXPECT_EQ(groupCredits(Pairs{{"A", kStudio}, {"B", kStudio}, {"C", kStudio}}),
              (std::vector<CreditGroup>{{{"A", "B", "C"}, kStudio}}));
    // Groups stand in the order their first member appears. C joins A although B lies between
    // them, so equal credits need not be neighbours.
    EXPECT_EQ(groupCredits(Pairs{{"A", kStudio}, {"B", kStudioElsewhere}, {"C", kStudio}, {"D", kStudioOtherLicence}}),
              (std::vector<CreditGroup>{{{"A", "C"}, kStudio}, {{"B"}, kStudioElsewhere}, {{"D"}, kStudioOtherLicence}}));
    // No folding: a different letter case is a different author.
    EXPECT_EQ(groupCredits(Pairs{{"A", kStudio}, {"B", {"studio", "CC-BY-4.0", "https://studio.example/"}}}).size(), 2u);
}

TEST(AboutWindow, SoundRowsSayWhoseSoundsTheyAre) {
    struct Case {
        const char* name;
        // Each entry holds the pack's name, its credits and, if it has any, the credits of its
        // sounds.
        std::vector<PackCredits> packs;
        std::vector<std::string> titles;
    };
    // The bare title "Sounds" is right only when one group covers every pack. As soon as B has no
    // sound credits, or different ones, the title names its packs, and without any sound credits
    // there is no sound row at all.
    const Case cases[] = {
        {"every pack, one group", {{"A", kStudio, kStudio}, {"B", kStudio, kStudio}}, {"A, B", "Sounds"}},
        {"only some packs", {{"A", kStudio, kStudio}, {"B", kStudio, std::nullopt}}, {"A, B", "Sounds for A"}},
        {"sounds differ",
         {{"A", kStudio, kStudio}, {"B", kStudio, kStudioElsewhere}},
         {"A, B", "Sounds for A", "Sounds for B"}},
        {"no sound credits", {{"A", kStudio, std::nullopt}}, {"A"}},
        {"no packs", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(titles(characterCreditRows(c.packs)), c.titles) << c.name;
}

TEST(AboutWindow, OnlyWebAddressesBecomeLinks) {
    const std::pair<const char*, bool> cases[] = {
        {"https://studio.example/", true}, {"HTTP://studio.example/a?b=1", true}, {"", false},
        {"file:///etc/passwd", false},     {"javascript:alert(1)", false},       {"studio.example", false},
        {"https://", false},               {"ftp://studio.example/", false},
    };
    for (const auto& [url, openable] : cases) EXPECT_EQ(isOpenableLink(url), openable) << url;
    for (const CreditRow& row : libraryCreditRows()) {
        // Stricter than isOpenableLink, which would also accept plain http.
        EXPECT_TRUE(row.url.starts_with("https://")) << row.title;
        EXPECT_FALSE(row.license.empty()) << row.title;
    }
    EXPECT_EQ(titles(libraryCreditRows()),
              (std::vector<std::string>{"Qt", "libcurl", "JSON for Modern C++", "Xlib", "OpenSSL", "libpng",
                                        "libjpeg-turbo", "ICU", "libuuid", "OpenCV"}));
}

// Searches all descendants, not just direct children, and returns the first label whose whole text
// matches, or null. Callers therefore assert on the result before they read from it.
QLabel* labelShowing(const QWidget& root, const QString& text) {
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (label->text() == text) return label;
    }
    return nullptr;
}

TEST(AboutWindow, PackTextsShowAsTheyStand) {
    AboutInputs inputs;
    inputs.website = "https://pelto.example.org/";
    // The first pack has markup in its name and author and an address that may not be opened; the
    // second has markup in its name but a web address. Together they cover the plain and the
    // linked way of showing a name.
    inputs.packs = {{"<b>x</b>", {"<img src=\"/tmp/a.png\">", "MIT", "file:///etc/passwd"}, std::nullopt},
                    {"Tom & <i>Jerry</i>", kStudio, std::nullopt}};
    const AboutView view(inputs);

    QLabel* name = labelShowing(view, "<b>x</b>");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->textFormat(), Qt::PlainText);  // and, with a file: address, no link
    ASSERT_NE(labelShowing(view, "<img src=\"/tmp/a.png\"> \u00B7 MIT"), nullptr);
    // Left on its default format, QLabel guesses from the text whether it is rich, and would
    // render the image tag instead of showing it.
    EXPECT_EQ(labelShowing(view, "<img src=\"/tmp/a.png\"> \u00B7 MIT")->textFormat(), Qt::PlainText);

    // A link needs rich text, so here the name itself has to be escaped: & becomes &amp; and <i>
    // becomes &lt;i&gt;, and the reader still sees the name as written.
    QLabel* link = labelShowing(view, "<a href=\"https://studio.example/\">Tom &amp; &lt;i&gt;Jerry&lt;/i&gt;</a>");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->textFormat(), Qt::RichText);
    // No version was set in the inputs, so a dash takes its place.
    EXPECT_NE(labelShowing(view, "Version \u2013"), nullptr);
    // The visible text drops the scheme and the closing slash, while the link keeps the full
    // address.
    EXPECT_NE(labelShowing(view, "<a href=\"https://pelto.example.org/\">pelto.example.org</a>"), nullptr);
}

TEST(AboutWindow, WithoutPacksTheLibrariesStillShow) {
    const AboutView view(AboutInputs{"1.2.3", "", {}});
    // The boxes are found by object name, so renaming them in the view breaks this lookup. The
    // characters box exists even without packs; it only has no labels.
    auto* characters = view.findChild<QGroupBox*>("characters");
    auto* libraries = view.findChild<QGroupBox*>("libraries");
    ASSERT_NE(characters, nullptr);
    ASSERT_NE(libraries, nullptr);
    EXPECT_TRUE(characters->findChildren<QLabel*>().isEmpty());
    EXPECT_EQ(libraries->findChildren<QLabel*>().size(),
              2 * static_cast<qsizetype>(libraryCreditRows().size()));  // rows of two lines
    EXPECT_NE(labelShowing(view, "Version 1.2.3"), nullptr);
    EXPECT_EQ(view.sizeHint().width(), 420);
    // A build that names no site of its own shows no link under the version.
    for (QLabel* label : view.findChildren<QLabel*>()) {
        // Only labels placed directly in the view are checked. Those in the group boxes have
        // another parent, and the library rows there have web addresses to link to.
        if (label->parent() == &view) {
            EXPECT_NE(label->textFormat(), Qt::RichText) << label->text().toStdString();
        }
    }
}

}  // namespace
}  // namespace pelto::shell
