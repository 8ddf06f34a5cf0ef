// Builds the About box and the bare main window from each language's resources, checks that no
// text is cut off and writes pictures of them to be looked at.
#include "dialog.h"
#include "dlg_about.h"
#include "language_pack.h"
#include "resource_ids.h"
#include "shell_test_support.h"
#include "text_fitting.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using fondix::platform::CDialog;
using fondix::platform::CResourceSource;
namespace res = fondix::res;

namespace {

struct Language {
    const char* name;
    const char* pack; // empty for the built-in Japanese
};
const Language Languages[] = {{"ja", ""}, {"en", "ENU"}, {"zh-CN", "CHS"}};

std::optional<CResourceSource> SourceOf(const Language& language) {
    if (*language.pack == '\0') {
        return CResourceSource(CResourceSource::BuiltInRoot);
    }
    return fondix::language::OpenLanguagePack(shell_test::BuiltPack(language.pack));
}

// Every text of the dialog shows whole: one-line texts and check boxes are as wide as their
// text needs, wrapped texts as tall, and button captions fit inside the button.
void ExpectNoClippedText(const QWidget* dialog, const std::string& where) {
    for (const QWidget* child : dialog->findChildren<QWidget*>()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
            if (!button->isVisible() || button->text().isEmpty()) {
                continue;
            }
            const int needed = fondix::platform::NeededTextWidth(button);
            const int text = QFontMetrics(button->font()).horizontalAdvance(button->text());
            EXPECT_LE(needed > 0 ? needed : text + 8, button->width())
                << where << ": " << button->text().toStdString();
        } else if (const auto* label = qobject_cast<const QLabel*>(child)) {
            if (label->text().isEmpty()) {
                continue;
            }
            if (label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height())
                    << where << ": " << label->text().toStdString();
            } else {
                EXPECT_LE(fondix::platform::NeededTextWidth(label), label->width())
                    << where << ": " << label->text().toStdString();
            }
        }
    }
}

void Snapshot(QWidget* widget, const QString& name) {
    QDir().mkpath(QStringLiteral(FONDIX_SNAPSHOT_DIR));
    const QString path = QStringLiteral(FONDIX_SNAPSHOT_DIR "/") + name + QStringLiteral(".png");
    EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

} // namespace

TEST(TranslationFit, TheAboutBoxShowsEveryTextWholeInEachLanguage) {
    shell_test::RestoreBuiltInSource restore;
    for (const Language& language : Languages) {
        const std::optional<CResourceSource> source = SourceOf(language);
        ASSERT_TRUE(source) << language.name;
        CResourceSource::SetCurrent(*source);
        fondix::about::CDlgAbout box;
        ASSERT_TRUE(box.Create()) << language.name;
        box.Widget()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.Widget()));
        ExpectNoClippedText(box.Widget(), std::string("about ") + language.name);
        // The links fit in the box.
        for (int id : {res::IdcHomePageLink, res::IdcMailLink}) {
            EXPECT_LE(box.GetDlgItem(id)->Widget()->geometry().right(), box.Widget()->width());
        }
        Snapshot(box.Widget(), QStringLiteral("about-") + QLatin1String(language.name));
    }
}

TEST(TranslationFit, TheMainWindowTemplateShowsEveryTextWholeInEachLanguage) {
    shell_test::RestoreBuiltInSource restore;
    for (const Language& language : Languages) {
        const std::optional<CResourceSource> source = SourceOf(language);
        ASSERT_TRUE(source) << language.name;
        CResourceSource::SetCurrent(*source);
        CDialog bare(res::DialogMain);
        ASSERT_TRUE(bare.Create()) << language.name;
        // The strings the program puts into the buttons at run time.
        for (int id : {res::StrStart, res::StrStop, res::StrRestart, res::StrShowSolutions}) {
            const QString caption = source->String(id);
            const QWidget* start = bare.GetDlgItem(res::IdcStart)->Widget();
            EXPECT_LE(QFontMetrics(start->font()).horizontalAdvance(caption) + 8, start->width())
                << language.name << ": " << caption.toStdString();
        }
        ExpectNoClippedText(bare.Widget(), std::string("main ") + language.name);
        Snapshot(bare.Widget(), QStringLiteral("main-bare-") + QLatin1String(language.name));
    }
}
