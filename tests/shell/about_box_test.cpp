#include "desktop_open.h"
#include "dlg_about.h"
#include "link_static.h"
#include "maker.h"
#include "resource_ids.h"
#include "shell_test_support.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using namespace fondix::about;
using namespace fondix::platform;
namespace res = fondix::res;

namespace {

QString ControlText(const CDlgAbout& box, int id) {
    return box.GetDlgItemText(id);
}

// An About box on screen, with the desktop's handler replaced by a recorder.
class AboutBoxTest : public ::testing::Test {
protected:
    void Show() {
        ASSERT_TRUE(Box.Create());
        Box.Widget()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Box.Widget()));
    }
    CLinkStatic& Link(int id) { return *Box.GetDlgItemAs<CLinkStatic>(id); }
    QWidget* LinkWidget(int id) { return Box.GetDlgItem(id)->Widget(); }
    // A point of the dialog's client area, given in the link's coordinates.
    QPoint InDialog(int id, QPoint linkPoint) {
        return LinkWidget(id)->mapTo(Box.Widget(), linkPoint);
    }
    void MoveTo(int id, QPoint linkPoint) {
        QTest::mouseMove(Box.Widget(), InDialog(id, linkPoint));
    }
    // The button goes to the link, which holds the capture once the pointer has been over it.
    void Press(int id, QPoint linkPoint) {
        QTest::mousePress(LinkWidget(id), Qt::LeftButton, {}, linkPoint);
    }
    void Release(int id, QPoint linkPoint) {
        QTest::mouseRelease(LinkWidget(id), Qt::LeftButton, {}, linkPoint);
    }

    CDlgAbout Box;
    std::vector<QUrl> Opened;
    ScopedDesktopOpenHook Desktop{[this](const QUrl& url) {
        Opened.push_back(url);
        return true;
    }};
};

} // namespace

TEST_F(AboutBoxTest, ShowsTheVersionDataWithX64TheMakerAndTheCaption) {
    Show();
    EXPECT_EQ(ControlText(Box, res::IdcProductName), u"Fondix64");
    EXPECT_TRUE(ControlText(Box, res::IdcVersion).startsWith(u"Version 1."));
    EXPECT_TRUE(ControlText(Box, res::IdcVersion).endsWith(u" (X64)"));
    EXPECT_EQ(ControlText(Box, res::IdcCompany), u"quorvel");
    EXPECT_TRUE(ControlText(Box, res::IdcCopyright).startsWith(u"Copyright (C) "));
    EXPECT_EQ(ControlText(Box, res::IdcHomePageLink), u"https://quorvel.example/");
    EXPECT_EQ(ControlText(Box, res::IdcMailLink), QLatin1String(MakerMailAddress));
    EXPECT_EQ(Box.Widget()->windowTitle(), u"Fondix64 のバージョン情報");
    const auto* icon = qobject_cast<QLabel*>(Box.GetDlgItem(res::IdcAboutIcon)->Widget());
    EXPECT_FALSE(icon->pixmap().isNull());
}

TEST_F(AboutBoxTest, WithoutATranslationEntryTheVersionTextsAreEmpty) {
    const VersionBlock::Translation english{0x0409, 1200};
    const VersionBlock noTable({}, {{english, QStringLiteral("ProductName"), QStringLiteral("X")}});
    Box.VersionData = &noTable;
    Show();
    for (int id : {res::IdcProductName, res::IdcVersion, res::IdcCopyright, res::IdcCompany}) {
        EXPECT_EQ(ControlText(Box, id), u"") << id; // the template's text is replaced too
    }
    EXPECT_EQ(Box.Widget()->windowTitle(), u" のバージョン情報");
}

TEST(VersionBlock, StringsAreFoundOnlyUnderTheirTranslationsKey) {
    const VersionBlock::Translation english{0x0409, 0x04b0};
    const VersionBlock block({english},
                             {{english, QStringLiteral("ProductVersion"), QStringLiteral("2.5")}});
    EXPECT_EQ(VersionBlock::TranslationKey(english), u"040904b0");
    EXPECT_EQ(block.QueryString(QStringLiteral("\\StringFileInfo\\040904b0\\ProductVersion")),
              u"2.5");
    EXPECT_FALSE(block.QueryString(QStringLiteral("\\StringFileInfo\\041104b0\\ProductVersion")));
    EXPECT_FALSE(block.QueryString(QStringLiteral("\\StringFileInfo\\040904b0\\CompanyName")));
    EXPECT_EQ(block.QueryTranslations(QStringLiteral("\\VarFileInfo\\Translation"))->size(), 1u);
    EXPECT_FALSE(block.QueryTranslations(QStringLiteral("\\VarFileInfo\\Other")));
    EXPECT_EQ(VersionBlock::TranslationKey(
                  VersionBlock::OfExecutable()
                      .QueryTranslations(QStringLiteral("\\VarFileInfo\\Translation"))
                      ->front()),
              u"041104b0");
}

TEST_F(AboutBoxTest, TheBuildDateIsTheLocalDateOfTheExecutablesLastWrite) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("fondix64"));
    ASSERT_TRUE(shell_test::WriteWhole(copy, "program"));
    {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Late in the evening, local time: a date taken in UTC could be the next day.
        const QDateTime written(QDate(2021, 3, 4), QTime(23, 50), Qt::LocalTime);
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    Box.ExecutablePath = copy;
    Show();
    EXPECT_EQ(ControlText(Box, res::IdcBuildDate), u"2021-03-04");

    CDlgAbout missing;
    missing.ExecutablePath = dir.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(missing.Create());
    EXPECT_EQ(missing.GetDlgItemText(res::IdcBuildDate), u"");
}

TEST_F(AboutBoxTest, LinksAreExactlyAsWideAsTheirTexts) {
    Box.HomePageText = QStringLiteral("https://quorvel.example/a/much/longer/address/than/before/");
    Show();
    const QFontMetrics metrics(Box.Widget()->font());
    for (int id : {res::IdcHomePageLink, res::IdcMailLink}) {
        EXPECT_EQ(LinkWidget(id)->width(), metrics.horizontalAdvance(ControlText(Box, id))) << id;
    }
    EXPECT_GT(LinkWidget(res::IdcHomePageLink)->width(), LinkWidget(res::IdcMailLink)->width());
    // Only the width changes.
    const QRect templateRect = Box.Units()->ToPixels(QRect(121, 88, 141, 8)).ToQRect();
    EXPECT_EQ(LinkWidget(res::IdcMailLink)->pos(), templateRect.topLeft());
    EXPECT_EQ(LinkWidget(res::IdcMailLink)->height(), templateRect.height());
}

TEST_F(AboutBoxTest, AClickOpensTheTextAndATextWithoutAColonAsAMailAddress) {
    const struct {
        QString text;
        const char* opened;
    } cases[] = {
        {QStringLiteral("https://quorvel.example/"), "https://quorvel.example/"},
        {QStringLiteral("fondix@quorvel.example"), "mailto:fondix@quorvel.example"},
        {QString(), "mailto:"},
    };
    Show();
    for (const auto& c : cases) {
        Opened.clear();
        Link(res::IdcMailLink).SetWindowText(c.text);
        const QPoint inside(1, LinkWidget(res::IdcMailLink)->height() / 2);
        MoveTo(res::IdcMailLink, inside);
        Press(res::IdcMailLink, inside);
        Release(res::IdcMailLink, inside);
        ASSERT_EQ(Opened.size(), 1u) << c.opened;
        EXPECT_EQ(Opened[0].toString(), QLatin1String(c.opened));
    }
}

TEST_F(AboutBoxTest, TheColourFollowsThePointerAndTheCaptureKeepsAPressedLink) {
    Show();
    const int id = res::IdcHomePageLink;
    CLinkStatic& link = Link(id);
    const QPoint inside(3, 3);
    const QPoint outside(LinkWidget(id)->width() + 20, 3);
    EXPECT_EQ(link.LinkColour(), CLinkStatic::NormalColour);

    // Entering turns it violet and captures the mouse; leaving with the button up lets go.
    MoveTo(id, inside);
    EXPECT_EQ(link.LinkColour(), CLinkStatic::HoverColour);
    EXPECT_TRUE(link.HasCapture());
    MoveTo(id, outside);
    EXPECT_EQ(link.LinkColour(), CLinkStatic::NormalColour);
    EXPECT_FALSE(link.HasCapture());

    // Pressed, out and back in before the release: the link opens.
    MoveTo(id, inside);
    Press(id, inside);
    EXPECT_TRUE(link.IsPressed());
    MoveTo(id, outside);
    EXPECT_EQ(link.LinkColour(), CLinkStatic::HoverColour);
    EXPECT_TRUE(link.HasCapture());
    MoveTo(id, inside);
    Release(id, inside);
    EXPECT_EQ(Opened, std::vector<QUrl>{QUrl(QStringLiteral("https://quorvel.example/"))});
    EXPECT_FALSE(link.IsPressed());
    EXPECT_FALSE(link.HasCapture());
    EXPECT_EQ(link.LinkColour(), CLinkStatic::HoverColour); // the pointer is still over it

    // The next move captures again; pressed and released outside: nothing opens, blue.
    MoveTo(id, inside + QPoint(1, 1));
    EXPECT_TRUE(link.HasCapture());
    Press(id, inside);
    MoveTo(id, outside);
    Release(id, outside);
    EXPECT_EQ(Opened.size(), 1u);
    EXPECT_EQ(link.LinkColour(), CLinkStatic::NormalColour);
    EXPECT_FALSE(link.HasCapture());
    EXPECT_FALSE(link.IsPressed());
}

TEST_F(AboutBoxTest, TheLinkIsDrawnUnderlinedInItsColourWithTheHandCursor) {
    Show();
    const int id = res::IdcHomePageLink;
    const QImage before = LinkWidget(id)->grab().toImage();
    EXPECT_TRUE(LinkWidget(id)->font().underline());
    EXPECT_EQ(LinkWidget(id)->cursor().shape(), Qt::BitmapCursor);
    const auto hasColour = [](const QImage& image, QColor colour) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(hasColour(before, QColor(0, 0, 255)));
    MoveTo(id, QPoint(2, 2));
    const QImage hovered = LinkWidget(id)->grab().toImage();
    EXPECT_TRUE(hasColour(hovered, QColor(128, 0, 255)));
    EXPECT_FALSE(hasColour(hovered, QColor(0, 0, 255)));
}
