/*
 * Runs FormatText over tables of formats, arguments and expected texts. The first table has
 * formats that fit their arguments; the second has those that a faulty translation could bring. In
 * both, a placeholder that the function does not know stays in the text as written.
 */
#include "format_text.h"

#include <gtest/gtest.h>

using fondix::platform::FormatText;

TEST(FormatText, FillsPlaceholdersInOrder) {
    const struct {
        const char16_t* format;
        std::initializer_list<fondix::platform::FormatArg> args;
        // The width counts the sign: -3 already fills %02d, while %04d puts its zeros after the
        // minus and gives -003. %-d is not a known form, so it is copied and the 6 goes unused.
        const char16_t* expected;
    } cases[] = {
        {u"%d 分 %02d 秒", {2, 5}, u"2 分 05 秒"},
        {u"%d.%03d 秒", {8, 250}, u"8.250 秒"},
        {u"%d.%03d 秒", {10, 5}, u"10.005 秒"},
        {u"%d.%d 秒", {42, 7}, u"42.7 秒"},
        {u"%s のバージョン情報", {QStringLiteral("Fondix64")}, u"Fondix64 のバージョン情報"},
        {u"%s (Error No. = %d)", {QStringLiteral("not found"), 2}, u"not found (Error No. = 2)"},
        {u"100%% %d", {7}, u"100% 7"},
        {u"%3d|%-d", {5, 6}, u"  5|%-d"},
        {u"%02d", {-3}, u"-3"},
        {u"%04d", {-3}, u"-003"},
        {u"", {1}, u""},
        {u"trailing %", {}, u"trailing %"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatText(QString::fromUtf16(c.format), c.args), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.format).toStdString();
    }
}

TEST(FormatText, SurvivesFormatsThatDoNotMatchTheArguments) {
    // A translated format with the wrong placeholders must neither crash nor read past the
    // arguments.
    const struct {
        const char16_t* format;
        std::initializer_list<fondix::platform::FormatArg> args;
        // Placeholders without an argument become empty text, and the kind of the argument wins
        // over the letter: %d shows a string, %s a number.
        const char16_t* expected;
    } cases[] = {
        {u"%s and %s and %s", {QStringLiteral("one")}, u"one and  and "},
        {u"%d items", {QStringLiteral("many")}, u"many items"},
        {u"name: %s", {42}, u"name: 42"},
        {u"%x %n %p", {1, 2, 3}, u"%x %n %p"},
        {u"%99999999999d", {1}, u"%99999999999d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatText(QString::fromUtf16(c.format), c.args), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.format).toStdString();
    }
}
