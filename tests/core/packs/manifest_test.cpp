/*
 * Checks the two stages a pack manifest goes through. Manifest::decode turns text into typed
 * fields and throws DecodingError for bad syntax, wrong types or an unusable id; validateManifest
 * then takes the decoded value and throws a PackError for the first rule it breaks. Most tests
 * start from a fresh minimal manifest, change one thing and compare the outcome, so the order in
 * which rules are checked is pinned down as well as the rules themselves. The last tests cover the
 * effect rules, and the comparison of errors that the rule table depends on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/packs/decoding_error.hpp"
#include "core/packs/manifest.hpp"
#include "core/packs/manifest_rules.hpp"
#include "core/packs/pack_error.hpp"
#include "tests/support/pack_fixture.hpp"

namespace pelto {
namespace {

using nlohmann::json;
using testing::clipJson;
using testing::PackFixture;

// The cases below count on details of this document: 8 x 8 frames, two frames in sit, one variant
// with at least two fur colours, and a default scale of 1.0. Changing the fixture can make a case
// fail, or pass for the wrong reason.
json base() { return PackFixture::minimalManifest("test-pack"); }

// Goes through text on purpose, so the parser is tested along with the reading of fields.
Manifest decoded(const json& document) { return Manifest::decode(document.dump()); }

// Transitions and turns keep their clip's keys on the same level as "from", "to" or "states", so
// the two objects are merged. Where both have a key, the clip's value wins. The head is taken by
// value, which leaves the caller's object alone.
json withClip(json head, const json& clip) {
    head.update(clip);
    return head;
}

TEST(ManifestDecoding, ReadsEveryFieldOfARichManifest) {
    json m = base();
    m["tagline"] = "Naps a lot";
    m["facts"] = {"one", "two"};
    m["species"] = "dog";
    m["recolor"] = {{"mode", "palette"}};
    m["reactEffect"] = {{"file", "fx.png"}, {"frameSize", {4, 4}}, {"frames", 3}, {"offset", {1.5, -2}}};
    m["sounds"] = {{"react", "meow.wav"}, {"credits", {{"author", "a"}, {"license", "l"}, {"url", "u"}}}};
    m["personality"] = {{"speed", 1.2},
                        {"weights", {{"zoom", 2}}},
                        {"bellyChance", 0.5},
                        {"social", {{"playful", 0.3}, {"whenPounced", "roll"}}}};
    m["states"]["idle"]["order"] = {0, 1, 1};
    m["states"]["idle"]["loopFrom"] = 1;
    m["states"]["idle"]["baseline"] = 2;
    // json::array is spelled out because bare braces around a single object can be taken as that
    // object instead of a list of one.
    m["states"]["idle"]["alternates"] = json::array({clipJson("alt.png", 8, 8, 1)});
    m["transitions"] = json::array({withClip({{"from", {"sit"}}, {"to", {"walk", "run"}}}, clipJson("t.png", 8, 8, 2))});
    m["turn"] = withClip({{"states", {"walk"}}}, clipJson("turn.png", 8, 8, 3));
    // Keys the decoder does not know are ignored rather than refused.
    m["unknownKey"] = {1, 2, 3};

    const Manifest manifest = decoded(m);
    EXPECT_EQ(manifest.tagline, "Naps a lot");
    EXPECT_EQ(manifest.facts, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(manifest.species, Species::dog);
    EXPECT_EQ(manifest.render.filter, Manifest::Render::Filter::linear);
    EXPECT_EQ(manifest.recolor->mode, Manifest::Recolor::Mode::palette);
    EXPECT_EQ(manifest.reactEffect->offset, (std::vector<double>{1.5, -2}));
    EXPECT_EQ(manifest.sounds->credits->author, "a");
    EXPECT_EQ(manifest.personality->weights->at("zoom"), 2);
    EXPECT_EQ(manifest.personality->social->whenPounced, "roll");
    // An optional field that was left out stays empty inside an object that is present; no default
    // is filled in at this stage.
    EXPECT_FALSE(manifest.personality->activity.has_value());
    const auto& idle = manifest.states.at("idle");
    EXPECT_EQ(idle.order, (std::vector<std::int64_t>{0, 1, 1}));
    // poses() gives the state's own clip first and its alternates after it, so one alternate makes
    // two.
    ASSERT_EQ(idle.poses().size(), 2u);
    EXPECT_EQ(idle.poses()[1].file, "alt.png");
    EXPECT_EQ(manifest.transitions->at(0).to, (std::vector<std::string>{"walk", "run"}));
    EXPECT_EQ(manifest.transitions->at(0).clip.file, "t.png");
    EXPECT_EQ(manifest.turn->clip.frames, 3);
    // One transition and one turn make two; the clips of the states are not part of this list.
    ASSERT_EQ(manifest.allClips().size(), 2u);
    // The list points into the manifest instead of copying, so it must not be used after the
    // manifest is gone.
    EXPECT_EQ(manifest.allClips()[1], &manifest.turn->clip);
}

TEST(ManifestDecoding, NullOptionalsAreAbsentAndWholeNumbersReadAsIntegers) {
    json m = base();
    m["tagline"] = nullptr;
    // Dumped as 2.0, with a decimal point, and still accepted for an integer field; 2.5 is refused
    // in the next test.
    m["states"]["idle"]["frames"] = 2.0;
    const Manifest manifest = decoded(m);
    EXPECT_FALSE(manifest.tagline.has_value());
    EXPECT_EQ(manifest.states.at("idle").frames, 2);
}

// Every fault here has to surface in decode itself, since validateManifest is not called. The
// integer case uses 2^63, one more than a signed 64-bit value can hold, which must be refused and
// not wrap to a negative count.
TEST(ManifestDecoding, ShapeErrorsAreDecodingErrors) {
    const std::vector<std::pair<std::string, std::function<void(json&)>>> cases{
        {"not an object", [](json& m) { m = json::array(); }},
        {"missing states", [](json& m) { m.erase("states"); }},
        {"null required id", [](json& m) { m["id"] = nullptr; }},
        {"number as text", [](json& m) { m["name"] = 5; }},
        {"boolean as integer", [](json& m) { m["version"] = true; }},
        {"fractional integer", [](json& m) { m["states"]["idle"]["frames"] = 2.5; }},
        {"integer beyond 64-bit signed", [](json& m) { m["states"]["idle"]["frames"] = 9223372036854775808ULL; }},
        {"unknown species", [](json& m) { m["species"] = "Cat"; }},
        {"unknown filter", [](json& m) { m["render"]["filter"] = "cubic"; }},
        {"unknown recolor mode", [](json& m) { m["recolor"] = {{"mode", "hue"}}; }},
        {"turn without states", [](json& m) { m["turn"] = clipJson("t.png", 8, 8, 1); }},
        {"transition without to", [](json& m) { m["transitions"] = json::array({withClip({{"from", {"sit"}}}, clipJson("t.png", 8, 8, 1))}); }},
        {"null weight", [](json& m) { m["personality"] = {{"weights", {{"sit", nullptr}}}}; }},
        {"text in anchor", [](json& m) { m["render"]["anchor"] = {"0.5", 0}; }},
        // The id later names a folder, so it has to be one harmless component.
        {"id with separator", [](json& m) { m["id"] = "../evil"; }},
        {"id dot-dot", [](json& m) { m["id"] = ".."; }},
        {"empty id", [](json& m) { m["id"] = ""; }},
        {"id with control character", [](json& m) { m["id"] = "a\nb"; }},
    };
    for (const auto& [name, edit] : cases) {
        // A fresh copy for each case keeps one edit from hiding the next.
        json m = base();
        edit(m);
        EXPECT_THROW(decoded(m), DecodingError) << name;
    }
    // Text that breaks off is reported with the same type as a wrong field, so callers have one
    // error to catch for both.
    EXPECT_THROW(Manifest::decode("{\"id\": "), DecodingError);
    // An overflowing literal would otherwise read as an infinite scale.
    std::string overflowing = base().dump();
    // Replaces exactly the 18 characters of the key, the colon and 1.0, in the compact form that
    // dump() writes. If the fixture's scale were written otherwise, find would return npos and
    // replace would throw std::out_of_range.
    overflowing.replace(overflowing.find("\"defaultScale\":1.0"), 18, "\"defaultScale\":1e999");
    EXPECT_THROW(Manifest::decode(overflowing), DecodingError);
}

TEST(ManifestDecoding, RefusesEveryByteButWhitespaceAfterTheDocument) {
    using namespace std::string_literals;
    const std::string document = base().dump();
    // The s suffix keeps the zero bytes. As plain C strings the first three tails would end at the
    // zero and the test would append too little, or nothing at all.
    for (const std::string& tail : {"\0"s, "\0garbage"s, "\n\0"s, "x"s, "{}"s}) {
        EXPECT_THROW(Manifest::decode(document + tail), DecodingError) << ::testing::PrintToString(tail);
    }
    // Space, carriage return, line feed and tab are the whole of JSON's whitespace, so a trailing
    // newline from an editor does no harm.
    EXPECT_NO_THROW(Manifest::decode(document + " \r\n\t"));
}

TEST(ManifestDecoding, RefusesAlternatesNestedDeeperThanAnyPackNeeds) {
    // Written as text: building this document as a JSON value would itself
    // recurse once per level.
    const std::string clip = clipJson("a.png", 8, 8, 1).dump();
    // Each level drops the clip's closing brace, opens an alternates list, and is closed again by
    // "]}" after the innermost clip. Depth 1 gives one clip holding one alternate, and depth 0 the
    // bare clip.
    const auto nestedText = [&](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += clip.substr(0, clip.size() - 1) + ",\"alternates\":[";
        text += clip;
        for (int i = 0; i < depth; ++i) text += "]}";
        return text;
    };
    // Swaps the idle state within the text. This works because both dumps are compact and list
    // their keys in the same sorted order, so the state's own dump appears word for word in the
    // document.
    const auto withIdle = [](const std::string& idle) {
        std::string text = base().dump();
        const std::string original = base()["states"]["idle"].dump();
        return text.replace(text.find(original), original.size(), idle);
    };
    // A few levels still decode, so that the loader reports them as a bad state.
    EXPECT_EQ(Manifest::decode(withIdle(nestedText(3))).states.at("idle").alternates->size(), 1U);
    // With 100000 levels, one nested call per level could use up the stack, so the refusal must
    // arrive as an ordinary exception.
    EXPECT_THROW(Manifest::decode(withIdle(nestedText(100000))), DecodingError);
}

// Texts the user reads are cut as they load, between characters, so that no
// window lays out a megabyte; texts at the limit stay whole.
TEST(ManifestDecoding, CutsLongNamesAndTaglinesWithAnEllipsis) {
    const std::string accented = "\u00E9";  // two bytes, one character
    auto repeated = [](const std::string& piece, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += piece;
        return text;
    };
    const std::size_t name = Manifest::kMaxNameCharacters;
    const std::size_t tagline = Manifest::kMaxTaglineCharacters;
    // Each row pairs a way to put a text into the JSON with the way to read it back from the
    // decoded manifest, so one loop covers fields that sit at different depths. Names, authors and
    // licences share one limit; taglines and facts share the other.
    const struct {
        const char* field;
        std::function<void(json&, const std::string&)> put;
        std::function<std::string(const Manifest&)> read;
        std::size_t limit;
    } fields[] = {
        {"name", [](json& m, const std::string& t) { m["name"] = t; }, [](const Manifest& m) { return m.name; }, name},
        {"variant name", [](json& m, const std::string& t) { m["variants"][0]["name"] = t; },
         [](const Manifest& m) { return m.variants.at(0).name; }, name},
        {"author", [](json& m, const std::string& t) { m["credits"]["author"] = t; },
         [](const Manifest& m) { return m.credits.author; }, name},
        {"licence of the sounds",
         [](json& m, const std::string& t) {
             m["sounds"] = {{"credits", {{"author", "a"}, {"license", t}, {"url", "u"}}}};
         },
         [](const Manifest& m) { return m.sounds->credits->license; }, name},
        {"tagline", [](json& m, const std::string& t) { m["tagline"] = t; },
         [](const Manifest& m) { return *m.tagline; }, tagline},
        {"fact", [](json& m, const std::string& t) { m["facts"] = {"short", t}; },
         [](const Manifest& m) { return m.facts->at(1); }, tagline},
    };
    for (const auto& field : fields) {
        // The limit counts characters, not bytes: the accented text at the limit has twice as many
        // bytes and still stays whole. The ellipsis comes on top of the limit, so a cut text is
        // one character longer than the longest uncut one.
        const struct {
            std::string text;
            std::string kept;
        } cases[] = {
            {repeated("a", field.limit), repeated("a", field.limit)},
            {repeated(accented, field.limit), repeated(accented, field.limit)},
            {repeated("a", field.limit + 1), repeated("a", field.limit) + "\u2026"},
            {repeated(accented, 100000), repeated(accented, field.limit) + "\u2026"},
        };
        for (const auto& c : cases) {
            json m = base();
            field.put(m, c.text);
            EXPECT_EQ(field.read(decoded(m)), c.kept) << field.field << ", " << c.text.size() << " bytes";
        }
    }
    // The link of a credit is no text to read and stays as it is.
    json m = base();
    m["credits"]["url"] = "https://example.org/" + repeated("a", 500);
    // The fixed start of the link has 20 characters, and 500 more make 520.
    EXPECT_EQ(decoded(m).credits.url.size(), 520u);
}

// Spaces, underscores, leading dots and letters outside ASCII are all fine in an id. Only "..",
// the empty text, separators and control characters are turned down in the shape errors above.
TEST(ManifestDecoding, AcceptsSafeIdsBeyondOurOwnConvention) {
    for (const char* id : {"realistic-cats", "Pixel Pets", "kissa_2", "...dots", "ünïcode"}) {
        json m = base();
        m["id"] = id;
        EXPECT_EQ(decoded(m).id, id);
    }
}

// An edit must leave a document that still decodes; faults of shape belong to the decoding tests.
struct RuleCase {
    std::string name;
    std::function<void(json&)> edit;
    std::optional<PackError> error;  // none: the manifest passes
};

// Many rows come in pairs, one at a limit that passes and one just past it, such as 64 and 65
// variants or fps 120 and 121. Rows with two faults show which one is reported, so reordering the
// checks breaks them.
TEST(ManifestRules, EachRuleRaisesItsOwnError) {
    // Assignment returns a reference to the new list inside m, which lets the nested case below go
    // on to edit the alternate itself.
    const auto alt = [](json& m) -> json& { return m["states"]["idle"]["alternates"] = json::array({clipJson("a.png", 8, 8, 1)}); };
    const auto transition = [](const json& clip) { return withClip({{"from", {"sit"}}, {"to", {"walk"}}}, clip); };
    // Counting starts at 1 because the fixture already has one variant: a count of 65 adds v1 to
    // v64. The new ids differ, so the number is the only fault and not a duplicate id.
    const auto variants = [](json& m, int count) {
        for (int i = 1; i < count; ++i) {
            json variant = m["variants"][0];
            variant["id"] = "v" + std::to_string(i);
            m["variants"].push_back(variant);
        }
    };
    const std::vector<RuleCase> cases{
        {"minimal", [](json&) {}, std::nullopt},
        {"version 2 wins over later faults",
         [](json& m) {
             m["version"] = 2;
             // A scale of 0 is a fault by itself, but the version is checked first: the rest of a
             // document of another version may follow other rules.
             m["render"]["defaultScale"] = 0;
         },
         PackError::unsupportedVersion(2)},
        {"scale 0", [](json& m) { m["render"]["defaultScale"] = 0; }, PackError::invalidRender()},
        {"scale huge but finite", [](json& m) { m["render"]["defaultScale"] = 1e308; }, PackError::invalidRender()},
        {"scale beyond the sane limit", [](json& m) { m["render"]["defaultScale"] = 65; }, PackError::invalidRender()},
        {"scale at the limit", [](json& m) { m["render"]["defaultScale"] = 64; }, std::nullopt},
        {"scale that divides to infinity", [](json& m) { m["render"]["defaultScale"] = 5e-324; }, PackError::invalidRender()},
        {"scale at the floor", [](json& m) { m["render"]["defaultScale"] = 0.01; }, std::nullopt},
        {"anchor of one", [](json& m) { m["render"]["anchor"] = {0.5}; }, PackError::invalidRender()},
        {"anchor of three", [](json& m) { m["render"]["anchor"] = {0.5, 0, 0}; }, PackError::invalidRender()},
        {"anchor empty", [](json& m) { m["render"]["anchor"] = json::array(); }, PackError::invalidRender()},
        {"anchor above 1", [](json& m) { m["render"]["anchor"] = {0.5, 1.01}; }, PackError::invalidRender()},
        {"anchor 0 and 1", [](json& m) { m["render"]["anchor"] = {0, 1}; }, std::nullopt},
        {"no variants", [](json& m) { m["variants"] = json::array(); }, PackError::invalidVariants()},
        {"65 variants", [variants](json& m) { variants(m, 65); }, PackError::invalidVariants()},
        {"64 variants", [variants](json& m) { variants(m, 64); }, std::nullopt},
        {"duplicate variant ids",
         [](json& m) { m["variants"].push_back(m["variants"][0]); },
         PackError::invalidVariants()},
        {"one fur colour before a bad colour",
         [](json& m) { m["variants"][0]["furColors"] = {"#12345"}; },
         PackError::invalidVariants()},
        {"five hex digits", [](json& m) { m["variants"][0]["furColors"][1] = "#12345"; }, PackError::invalidColor("#12345")},
        {"fur before fixed",
         [](json& m) {
             // Both lists hold a bad colour, and the error names the one among the fur colours, so
             // those are checked first.
             m["variants"][0]["fixedColors"] = {"zz"};
             m["variants"][0]["furColors"][1] = "#GGGGGG";
         },
         PackError::invalidColor("#GGGGGG")},
        {"bad fixed colour", [](json& m) { m["variants"][0]["fixedColors"] = {"123456", "#1"}; }, PackError::invalidColor("#1")},
        {"no hash", [](json& m) { m["variants"][0]["furColors"][0] = "ABCDEF"; }, std::nullopt},
        {"speed 0", [](json& m) { m["personality"] = {{"speed", 0}}; }, PackError::invalidPersonality()},
        {"negative speed", [](json& m) { m["personality"] = {{"sleepAfter", 1e308}, {"speed", -1}}; }, PackError::invalidPersonality()},
        {"bellyChance 1.5", [](json& m) { m["personality"] = {{"bellyChance", 1.5}}; }, PackError::invalidPersonality()},
        {"weight key", [](json& m) { m["personality"] = {{"weights", {{"dance", 1}}}}; }, PackError::invalidPersonality()},
        {"weight -1", [](json& m) { m["personality"] = {{"weights", {{"sit", -1}}}}; }, PackError::invalidPersonality()},
        {"whenPounced", [](json& m) { m["personality"] = {{"social", {{"whenPounced", "hide"}}}}; }, PackError::invalidPersonality()},
        {"clingy 2", [](json& m) { m["personality"] = {{"social", {{"clingy", 2}}}}; }, PackError::invalidPersonality()},
        // Finite, but the engine's speeds, intervals and weight sums would not be.
        {"speed 1e308", [](json& m) { m["personality"] = {{"speed", 1e308}}; }, PackError::invalidPersonality()},
        {"speed 5e-324", [](json& m) { m["personality"] = {{"speed", 5e-324}}; }, PackError::invalidPersonality()},
        {"activity 1e308", [](json& m) { m["personality"] = {{"activity", 1e308}}; }, PackError::invalidPersonality()},
        {"activity 5e-324", [](json& m) { m["personality"] = {{"activity", 5e-324}}; }, PackError::invalidPersonality()},
        {"sleepAfter past a week", [](json& m) { m["personality"] = {{"sleepAfter", 604801}}; }, PackError::invalidPersonality()},
        {"weight 1e308", [](json& m) { m["personality"] = {{"weights", {{"sit", 1e308}, {"walk", 1e308}}}}; }, PackError::invalidPersonality()},
        {"every number at its limit",
         [](json& m) {
             // The limits themselves are allowed: sleepAfter may be 7 * 24 * 3600 = 604800
             // seconds, and a weight may be 0.
             m["personality"] = {{"speed", 100}, {"activity", 0.01}, {"sleepAfter", 604800}, {"weights", {{"sit", 1000}, {"walk", 0}}}};
         },
         std::nullopt},
        {"empty personality", [](json& m) { m["personality"] = json::object(); }, std::nullopt},
        {"missing react", [](json& m) { m["states"].erase("react"); }, PackError::missingState(PetState::react)},
        {"missing sit and react",
         [](json& m) {
             // With two states missing, sit is the one reported although "react" sorts before it,
             // so required states are not looked up in alphabetical order.
             m["states"].erase("react");
             m["states"].erase("sit");
         },
         PackError::missingState(PetState::sit)},
        {"file and sequence", [](json& m) { m["states"]["walk"]["sequence"] = "w"; }, PackError::invalidState("walk")},
        {"neither file nor sequence", [](json& m) { m["states"]["walk"].erase("file"); }, PackError::invalidState("walk")},
        {"frames 0", [](json& m) { m["states"]["sit"]["frames"] = 0; }, PackError::invalidState("sit")},
        {"frames 10001", [](json& m) { m["states"]["sit"]["frames"] = 10001; }, PackError::invalidState("sit")},
        {"fps 0", [](json& m) { m["states"]["sit"]["fps"] = 0; }, PackError::invalidState("sit")},
        {"fps 121", [](json& m) { m["states"]["sit"]["fps"] = 121; }, PackError::invalidState("sit")},
        {"fps 120", [](json& m) { m["states"]["sit"]["fps"] = 120; }, std::nullopt},
        {"fps that makes an endless clip", [](json& m) { m["states"]["sit"]["fps"] = 5e-324; }, PackError::invalidState("sit")},
        {"fps at the floor", [](json& m) { m["states"]["sit"]["fps"] = 0.01; }, std::nullopt},
        {"width 8193", [](json& m) { m["states"]["sit"]["frameSize"] = {8193, 8}; }, PackError::invalidState("sit")},
        {"height 0", [](json& m) { m["states"]["sit"]["frameSize"] = {8, 0}; }, PackError::invalidState("sit")},
        {"frame size of three", [](json& m) { m["states"]["sit"]["frameSize"] = {8, 8, 8}; }, PackError::invalidState("sit")},
        {"order entry equal to frames", [](json& m) { m["states"]["sit"]["order"] = {0, 2}; }, PackError::invalidState("sit")},
        {"empty order", [](json& m) { m["states"]["sit"]["order"] = json::array(); }, PackError::invalidState("sit")},
        {"loopFrom without loop",
         [](json& m) {
             m["states"]["sit"]["loop"] = false;
             // Entry 0 exists, so the fault is not its range: a clip that does not loop may not
             // name a place to loop from.
             m["states"]["sit"]["loopFrom"] = 0;
         },
         PackError::invalidState("sit")},
        {"loopFrom past the order", [](json& m) {
             m["states"]["sit"]["order"] = {0, 1, 1};
             // loopFrom is a position in the order, not a frame number. Three entries allow 0 to
             // 2, so 3 is one too far.
             m["states"]["sit"]["loopFrom"] = 3;
         }, PackError::invalidState("sit")},
        {"loopFrom within the order", [](json& m) {
             m["states"]["sit"]["order"] = {0, 1, 1};
             // Position 2 is valid although sit has just the frames 0 and 1, because the order
             // repeats frame 1.
             m["states"]["sit"]["loopFrom"] = 2;
         }, std::nullopt},
        {"baseline equal to height", [](json& m) { m["states"]["sit"]["baseline"] = 8; }, PackError::invalidState("sit")},
        {"nested alternates",
         [alt](json& m) { alt(m)[0]["alternates"] = json::array(); },
         PackError::invalidState("idle")},
        {"main state with alternates", [alt](json& m) { alt(m); }, std::nullopt},
        {"33 alternates", [](json& m) { m["states"]["idle"]["alternates"] = json(std::vector<json>(33, clipJson("a.png", 8, 8, 1))); },
         PackError::invalidState("idle")},
        {"32 alternates", [](json& m) { m["states"]["idle"]["alternates"] = json(std::vector<json>(32, clipJson("a.png", 8, 8, 1))); },
         std::nullopt},
        {"width 10 beside idle 8", [](json& m) { m["states"]["sit"]["frameSize"] = {10, 30}; }, std::nullopt},
        {"width 9", [](json& m) { m["states"]["sit"]["frameSize"] = {9, 8}; }, PackError::mixedFrameSizes()},
        {"width 6", [](json& m) { m["states"]["sit"]["frameSize"] = {6, 8}; }, PackError::mixedFrameSizes()},
        {"earlier key wins over kind",
         [](json& m) {
             m["states"]["react"]["frameSize"] = {9, 8};  // "react" sorts before "sit"
             // States are checked one after the other in key order, widths included, so the width
             // of react is reported before this fps is reached.
             m["states"]["sit"]["fps"] = 0;
         },
         PackError::mixedFrameSizes()},
        {"capitals sort first",
         [](json& m) {
             // Keys are compared by byte, where "Z" (90) comes before "i" (105). The row also
             // shows that a state with an unknown name still has its clip checked.
             m["states"]["Zed"] = clipJson("z.png", 8, 8, 0);
             m["states"]["idle"]["fps"] = 0;
         },
         PackError::invalidState("Zed")},
        {"unknown state key passes", [](json& m) { m["states"]["dance"] = clipJson("d.png", 8, 8, 1); }, std::nullopt},
        {"transition empty to",
         [transition](json& m) {
             m["transitions"] = json::array({transition(clipJson("t.png", 8, 8, 1))});
             // The transition is valid until this line, so the empty list is its one fault.
             m["transitions"][0]["to"] = json::array();
         },
         PackError::invalidTransition()},
        {"transition from no state",
         [transition](json& m) {
             m["transitions"] = json::array({transition(clipJson("t.png", 8, 8, 1))});
             // State names are matched with their case, so "Sit" names no state.
             m["transitions"][0]["from"] = {"Sit"};
         },
         PackError::invalidTransition()},
        {"turn bad clip",
         [](json& m) { m["turn"] = withClip({{"states", {"walk"}}}, clipJson("t.png", 8, 8, 0)); },
         PackError::invalidTransition()},
        {"transition clip with alternates",
         [transition](json& m) {
             m["transitions"] = json::array({transition(clipJson("t.png", 8, 8, 1))});
             // The mere presence of the key is refused in a transition, even with an empty list,
             // just as it is inside an alternate.
             m["transitions"][0]["alternates"] = json::array();
         },
         PackError::invalidTransition()},
        {"transition width 10",
         [transition](json& m) { m["transitions"] = json::array({transition(clipJson("t.png", 10, 8, 1))}); },
         PackError::mixedFrameSizes()},
        {"clip rules before widths",
         [transition](json& m) {
             // A width of 10 beside idle's 8 passes for a state but not for a transition. Here the
             // broken turn is reported instead, so the clips of transitions and turn are all
             // checked before any of their widths, unlike the states above.
             m["transitions"] = json::array({transition(clipJson("t.png", 10, 8, 1))});
             m["turn"] = withClip({{"states", {"walk"}}}, clipJson("t.png", 8, 8, 0));
         },
         PackError::invalidTransition()},
    };
    for (const auto& [name, edit, error] : cases) {
        json m = base();
        edit(m);
        // Decoding stays outside the try block, so a row whose edit breaks the shape fails the
        // test with a DecodingError and is not mistaken for a broken rule.
        const Manifest manifest = decoded(m);
        if (!error) {
            EXPECT_NO_THROW(validateManifest(manifest)) << name;
            continue;
        }
        // EXPECT_THROW would compare only the type, and nearly every row throws a PackError.
        // Catching it by hand lets the kind and its payload be compared, for example which state
        // is named.
        try {
            validateManifest(manifest);
            ADD_FAILURE() << name << ": passed";
        } catch (const PackError& thrown) {
            EXPECT_EQ(thrown, *error) << name;
        }
    }
}

// Effects are built directly here, without JSON. An offset may reach 8192 in either direction, and
// each broken value differs from the good one in a single field.
TEST(ManifestRules, ReactEffect) {
    Manifest::Effect effect{"fx.png", {4, 4}, 3, {0, 0}};
    EXPECT_NO_THROW(validateEffect(effect));
    EXPECT_NO_THROW(validateEffect(Manifest::Effect{"fx.png", {4, 4}, 3, {-8192, 8192}}));
    for (auto broken : {Manifest::Effect{"fx.png", {4}, 3, {0, 0}}, Manifest::Effect{"fx.png", {4, 8193}, 3, {0, 0}},
                        Manifest::Effect{"fx.png", {4, 4}, 0, {0, 0}}, Manifest::Effect{"fx.png", {4, 4}, 3, {0}},
                        Manifest::Effect{"fx.png", {4, 4}, 3, {1e308, 0}}, Manifest::Effect{"fx.png", {4, 4}, 3, {0, -8193}}}) {
        EXPECT_THROW(validateEffect(broken), PackError);
    }
}

// The rule table trusts this comparison: if payloads were ignored, an error naming the wrong state
// or colour would still count as a match.
TEST(PackErrorValue, ComparesByCaseAndPayloadAndDescribesBoth) {
    EXPECT_EQ(PackError::missingFile("/a"), PackError::missingFile("/a"));
    EXPECT_NE(PackError::missingFile("/a"), PackError::unreadableImage("/a"));
    EXPECT_NE(PackError::invalidState("sit"), PackError::invalidState("idle"));
    // A state is written bare, a path in quotes, and an error without payload gets no parentheses.
    EXPECT_EQ(describe(PackError::missingState(PetState::bellyUp)), "missingState(bellyUp)");
    EXPECT_EQ(describe(PackError::missingFile("/p/x.png")), "missingFile(\"/p/x.png\")");
    EXPECT_EQ(describe(PackError::invalidRender()), "invalidRender");
}

}  // namespace
}  // namespace pelto
