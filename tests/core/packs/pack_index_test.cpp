/*
 * Checks three things about downloaded packs: that index text parses or is refused, that a parsed
 * index has acceptable values, and that download errors compare by value. Parsing and validity are
 * tested apart. PackIndex::fromJSON judges the shape and types of the text, while isValidIndex
 * judges the paths, sizes and digests of an index already in memory. Many validity cases copy one
 * valid two-file index and change a single field, so a refusal can be pinned on that field.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/packs/pack_download_error.hpp"
#include "core/packs/pack_index.hpp"

namespace pelto {
namespace {

// 64 characters is the digest length isValidIndex accepts; 63 and 65 are refused further down.
const std::string kDigest(64, 'a');

PackIndex validIndex() {
    return PackIndex{"tabby", {{"manifest.json", 120, kDigest}, {"tabby/idle.png", 3000, std::string(64, 'B')}}};
}

// Fails both when the text parses and when a different PackDownloadError comes out. An exception
// of another type is not caught here, so GoogleTest fails the test with it.
void expectInvalidJSON(const std::string& text) {
    try {
        PackIndex::fromJSON(text);
        // ADD_FAILURE does not stop the test, so the remaining texts are still tried.
        ADD_FAILURE() << "accepted: " << text;
    } catch (const PackDownloadError& error) {
        EXPECT_EQ(error, PackDownloadError::invalidIndex()) << text;
    }
}

TEST(PackIndexJSON, RoundTripsAndIgnoresUnknownKeys) {
    const PackIndex index = validIndex();
    EXPECT_EQ(PackIndex::fromJSON(index.toJSON()), index);
    // The digest "s" and size 0 both parse: digest length is left to isValidIndex.
    EXPECT_EQ(PackIndex::fromJSON(R"({"id":"x","extra":1,"files":[{"path":"a","size":0,"sha256":"s","mode":7}]})"),
              (PackIndex{"x", {{"a", 0, "s"}}}));
    EXPECT_EQ(index.size(), 3120);
}

TEST(PackIndexJSON, RefusesMissingKeysWrongTypesAndNonJSON) {
    // 9223372036854775808 is one more than an int64_t can hold, 1.5 would lose its fraction if
    // converted, and the byte \xff cannot occur in UTF-8.
    for (const char* text : {
             "", "not json", "[]", "null", R"({"id":"x","files":[)",
             R"({"files":[]})", R"({"id":"x"})", R"({"id":7,"files":[]})", R"({"id":"x","files":{}})",
             R"({"id":"x","files":[1]})", R"({"id":"x","files":[{"size":1,"sha256":"s"}]})",
             R"({"id":"x","files":[{"path":"a","sha256":"s"}]})", R"({"id":"x","files":[{"path":"a","size":1}]})",
             R"({"id":"x","files":[{"path":"a","size":"1","sha256":"s"}]})",
             R"({"id":"x","files":[{"path":"a","size":1.5,"sha256":"s"}]})",
             R"({"id":"x","files":[{"path":"a","size":9223372036854775808,"sha256":"s"}]})",
             R"({"id":"x","files":[{"path":null,"size":1,"sha256":"s"}]})",
             "{\"id\":\"x\xff\",\"files\":[]}",
         }) {
        expectInvalidJSON(text);
    }
    // The parser alone would take a NUL byte for the end of the body.
    using namespace std::string_literals;
    // The s suffix keeps the NUL in the string. As a plain literal, "\0" would append nothing and
    // the text would parse.
    expectInvalidJSON(validIndex().toJSON() + "\0"s);
    expectInvalidJSON(validIndex().toJSON() + "\0{\"id\":\"other\"}"s);
    // JSON whitespace after the closing brace is still accepted.
    EXPECT_EQ(PackIndex::fromJSON(validIndex().toJSON() + " \r\n\t"), validIndex());
}

TEST(PackIndexValidity, RefusesUnsafeOrRepeatedPathsBadSizesAndDigestLengths) {
    EXPECT_TRUE(isValidIndex(validIndex()));
    EXPECT_FALSE(isValidIndex(PackIndex{"tabby", {}}));

    // The explicit length keeps all three characters; without it the string would end at the NUL
    // and be the harmless path "a".
    const std::string nul("a\0b", 3);
    for (const std::string& path : {std::string(""), std::string("/etc/passwd"), std::string("a//b"), std::string("a/"),
                                    std::string("./a"), std::string("a/./b"), std::string(".."), std::string("a/../../b"),
                                    std::string("a\\..\\b"), std::string("C:\\x"), nul, std::string("a\nb"),
                                    std::string("a\x7f")}) {
        PackIndex index = validIndex();
        index.files[1].path = path;
        EXPECT_FALSE(isValidIndex(index)) << path;
    }

    PackIndex repeated = validIndex();
    repeated.files[1].path = repeated.files[0].path;
    EXPECT_FALSE(isValidIndex(repeated));
    // Cut at the NUL, these two would name one file.
    PackIndex nulTwin{"tabby", {{"a", 1, kDigest}, {std::string("a\0b", 3), 1, kDigest}}};
    EXPECT_FALSE(isValidIndex(nulTwin));

    for (const std::string& digest : {std::string(63, 'a'), std::string(65, 'a'), std::string()}) {
        PackIndex index = validIndex();
        index.files[0].sha256 = digest;
        EXPECT_FALSE(isValidIndex(index)) << digest.size();
    }
    PackIndex notHex = validIndex();
    notHex.files[0].sha256 = std::string(64, 'z');  // left for the digest check to fail as corrupt
    EXPECT_TRUE(isValidIndex(notHex));
}

TEST(PackIndexValidity, CapsFileAndPackSizesWithoutOverflow) {
    const auto sized = [](std::initializer_list<std::int64_t> sizes) {
        PackIndex index{"tabby", {}};
        // Each path is the entry's position ("0", "1" and so on), so equal sizes cannot be refused
        // as repeated paths.
        for (std::int64_t size : sizes) index.files.push_back({std::to_string(index.files.size()), size, kDigest});
        return index;
    };
    EXPECT_TRUE(isValidIndex(sized({0, 0})));
    EXPECT_TRUE(isValidIndex(sized({kMaxPackFileBytes})));
    EXPECT_FALSE(isValidIndex(sized({-1})));
    EXPECT_FALSE(isValidIndex(sized({kMaxPackFileBytes + 1})));
    // Four files at the file cap still pass together; one further byte in a fifth file does not.
    EXPECT_TRUE(isValidIndex(sized({kMaxPackFileBytes, kMaxPackFileBytes, kMaxPackFileBytes, kMaxPackFileBytes})));
    EXPECT_FALSE(isValidIndex(sized({kMaxPackFileBytes, kMaxPackFileBytes, kMaxPackFileBytes, kMaxPackFileBytes, 1})));

    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const PackIndex huge = sized({max, max});
    EXPECT_FALSE(isValidIndex(huge));
    // max + max does not fit in int64_t, so size() stops at the maximum. A wrapped sum would be -2
    // and slip under the cap.
    EXPECT_EQ(huge.size(), max);
}

TEST(PackId, OnlyOneHarmlessPathComponentPasses) {
    for (const char* id : {"realistic-cats", "Tabby_2.0", "a", ".hidden-but-harmless"}) EXPECT_TRUE(isSafePackId(id)) << id;
    for (const std::string& id : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                  std::string("/abs"), std::string("..\\x"), std::string("a\0b", 3),
                                  std::string("tab\tby"), std::string(201, 'a')}) {
        EXPECT_FALSE(isSafePackId(id)) << id;
    }
}

TEST(PackDownloadErrorValue, ComparesByCaseAndPayload) {
    EXPECT_EQ(PackDownloadError::badResponse(404), PackDownloadError::badResponse(404));
    EXPECT_NE(PackDownloadError::badResponse(404), PackDownloadError::badResponse(500));
    EXPECT_NE(PackDownloadError::corrupt("a"), PackDownloadError::corrupt("b"));
    // A zero payload must not make two different cases equal.
    EXPECT_NE(PackDownloadError::invalidIndex(), PackDownloadError::badResponse(0));
    EXPECT_STREQ(PackDownloadError::corrupt("x/y.png").what(), "corrupt(\"x/y.png\")");
}

}  // namespace
}  // namespace pelto
