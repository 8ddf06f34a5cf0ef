/*
 * Feeds ParseDialogTemplate whole sources and checks both of its outcomes. A well-formed source
 * must come back as a filled structure whose controls keep the order of their lines. A damaged one
 * must give an empty result and, through the error pointer, a message that begins with the line at
 * fault. No window is made here; the parsed data alone is compared.
 */
#include "dialog_template.h"

#include <gtest/gtest.h>

using namespace fondix::platform;

TEST(DialogTemplate, ReadsHeaderAndControlsInOrder) {
    QString error;
    // A lone - in the style column means no styles. Runs of blanks between fields separate like a
    // single one, while the two blanks inside the quoted text must survive.
    const auto dialog =
        ParseDialogTemplate(u"# a comment\n"
                            u"dialog 7\n"
                            u"caption \"Title with \\\"quotes\\\"\"\n"
                            u"size 120 60\n"
                            u"font 9 \"MS Shell Dlg\"\n"
                            u"style popup,caption,sysmenu\n"
                            u"control groupbox 10  1 2 100 50 - \"Frame\"\n"
                            u"control text     -1  5 6  20  8 center,vcenter "
                            u"\"two  blanks\"  # trailing comment\n"
                            u"control combo    11  5 20 40 60 vscroll,tabstop \"\"\n",
                            &error);
    ASSERT_TRUE(dialog) << error.toStdString();
    EXPECT_EQ(dialog->id, 7);
    EXPECT_EQ(dialog->caption, u"Title with \"quotes\"");
    EXPECT_EQ(dialog->size, QSize(120, 60));
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->faceName, u"MS Shell Dlg");
    EXPECT_EQ(dialog->styles, unsigned(DialogPopup | DialogCaption | DialogSysMenu));
    ASSERT_EQ(dialog->controls.size(), 3u);
    EXPECT_EQ(dialog->controls[0].kind, ControlKind::GroupBox);
    EXPECT_EQ(dialog->controls[0].rect, QRect(1, 2, 100, 50));
    EXPECT_EQ(dialog->controls[1].id, -1);
    EXPECT_EQ(dialog->controls[1].styles, unsigned(StyleCenter | StyleVCenter));
    EXPECT_EQ(dialog->controls[1].text, u"two  blanks");
    EXPECT_EQ(dialog->controls[2].kind, ControlKind::ComboList);
    // The pointer leads into dialog->controls itself, so it is good only while that list stays
    // unchanged.
    EXPECT_EQ(dialog->FindControl(11), &dialog->controls[2]);
    EXPECT_EQ(dialog->FindControl(99), nullptr);
}

TEST(DialogTemplate, RejectsDamagedTemplatesNamingTheLine) {
    const QString head = QStringLiteral("dialog 1\nsize 10 10\nfont 8 \"X\"\n");
    const struct {
        const char* why;
        QString source;
        int line;
    } cases[] = {
        {"unknown kind", head + QStringLiteral("control slider 1 0 0 5 5 - \"\""), 4},
        {"unknown style", head + QStringLiteral("control text 1 0 0 5 5 bold \"\""), 4},
        {"missing text", head + QStringLiteral("control text 1 0 0 5 5 -"), 4},
        {"negative size", head + QStringLiteral("control text 1 0 0 -5 5 - \"\""), 4},
        {"number expected", head + QStringLiteral("control text one 0 0 5 5 - \"\""), 4},
        {"open quote", head + QStringLiteral("caption \"no end"), 4},
        {"unknown keyword", QStringLiteral("dialog 1\nmenu 5\n"), 2},
        {"no size", QStringLiteral("dialog 1\nfont 8 \"X\"\n"), 3},
        {"empty", QString(), 1},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ParseDialogTemplate(c.source, &error)) << c.why;
        EXPECT_TRUE(error.startsWith(QStringLiteral("line %1:").arg(c.line)))
            << c.why << ": " << error.toStdString();
    }
}
