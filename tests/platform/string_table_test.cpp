#include "string_table.h"

#include <gtest/gtest.h>

using fondix::platform::StringTable;
using fondix::platform::UnescapeResourceText;

TEST(StringTable, ReadsIdsAndTextsAndSkipsDamagedLines) {
    const StringTable table = StringTable::Parse(u"# comment\n"
                                                 u"\n"
                                                 u"101\tfirst\r\n"
                                                 u"102\t  two blanks kept  \n"
                                                 u"no tab here\n"
                                                 u"abc\tnot a number\n"
                                                 u"-5\tnegative\n"
                                                 u"101\tsecond line for 101\n"
                                                 u"103\t\n"
                                                 u"104\tlast line without break");
    QString text;
    ASSERT_TRUE(table.Find(101, text));
    EXPECT_EQ(text, u"first");
    ASSERT_TRUE(table.Find(102, text));
    EXPECT_EQ(text, u"  two blanks kept  ");
    ASSERT_TRUE(table.Find(103, text));
    EXPECT_EQ(text, u"");
    ASSERT_TRUE(table.Find(104, text));
    EXPECT_EQ(text, u"last line without break");
    EXPECT_EQ(table.Count(), 4);
}

TEST(StringTable, MissingIdLeavesTheTextAsItWas) {
    const StringTable table = StringTable::Parse(u"101\tone\n");
    QString text = QStringLiteral("before");
    EXPECT_FALSE(table.Find(999, text));
    EXPECT_EQ(text, u"before");
}

TEST(StringTable, ResolvesEscapes) {
    const struct {
        const char16_t* written;
        const char16_t* meant;
    } cases[] = {
        {u"a\\nb", u"a\nb"},
        {u"\\n\\n", u"\n\n"},
        {u"tab\\there", u"tab\there"},
        {u"back\\\\slash", u"back\\slash"},
        {u"C:\\\\n", u"C:\\n"}, // an escaped backslash before an n is no line break
        {u"unknown \\q stays", u"unknown \\q stays"},
        {u"trailing \\", u"trailing \\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnescapeResourceText(c.written), QString::fromUtf16(c.meant))
            << QString::fromUtf16(c.written).toStdString();
    }
}
