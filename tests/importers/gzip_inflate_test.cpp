#include "gzip_inflate.h"

#include "import_test_support.h"

#include <gtest/gtest.h>

namespace fondix::importers {
namespace {

constexpr std::size_t OneMebibyte = std::size_t{1} << 20;

TEST(GzipInflate, GivesBackWhatWasCompressedAcrossConcatenatedMembers) {
    const std::string first = "<?xml version=\"1.0\"?>\n<puzzle version=\"2\"/>\n";
    const std::string second(200000, 'x'); // more than one output chunk
    EXPECT_TRUE(IsGzip(testing::Gzip(first)));
    const Inflated one = InflateGzip(testing::Gzip(first), OneMebibyte);
    ASSERT_TRUE(one.ok) << one.error;
    EXPECT_EQ(one.data, first);
    // gzip itself reads every member of a file; so do we.
    const Inflated both = InflateGzip(testing::Gzip(first) + testing::Gzip(second), OneMebibyte);
    ASSERT_TRUE(both.ok) << both.error;
    EXPECT_EQ(both.data, first + second);
}

TEST(GzipInflate, RefusesOutputPastTheLimitWhereverItComesFrom) {
    // Exactly the limit is fine; one byte more is refused, in one member or spread over two.
    const Inflated full = InflateGzip(testing::GzipOfZeros(OneMebibyte), OneMebibyte);
    ASSERT_TRUE(full.ok) << full.error;
    EXPECT_EQ(full.data.size(), OneMebibyte);
    const std::string refusal =
        "the compressed data inflates to more than 1 MiB, more than any puzzle needs; refused";
    const Inflated over = InflateGzip(testing::GzipOfZeros(OneMebibyte + 1), OneMebibyte);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.error, refusal);
    EXPECT_TRUE(over.data.empty());
    const std::string half = testing::GzipOfZeros(OneMebibyte / 2);
    const Inflated spread = InflateGzip(half + half + testing::Gzip("x"), OneMebibyte);
    EXPECT_FALSE(spread.ok);
    EXPECT_EQ(spread.error, refusal);
}

TEST(GzipInflate, SaysWhenTheDataIsCutShortOrDamaged) {
    const std::string packed = testing::Gzip(std::string(5000, 'a') + "end");
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
    };
    std::string badCheck = packed;
    badCheck[badCheck.size() - 8] ^= 0x01; // the trailer's CRC-32
    const Case cases[] = {
        {"nothing", "", "the compressed data ends early: the file is cut short"},
        {"cut short", packed.substr(0, packed.size() - 6),
         "the compressed data ends early: the file is cut short"},
        {"wrong check", badCheck, "the compressed data is damaged (zlib: incorrect data check)"},
        {"not gzip", "plain text", "the compressed data is damaged (zlib: incorrect header check)"},
        {"garbage after a member", packed + "junk",
         "the compressed data is damaged (zlib: incorrect header check)"},
    };
    for (const Case& c : cases) {
        const Inflated result = InflateGzip(c.bytes, OneMebibyte);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
    }
}

} // namespace
} // namespace fondix::importers
