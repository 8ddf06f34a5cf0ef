// Pictures of the main window for looking at its layout: at start-up, the help question, paused
// in a run, and after a completed run of every puzzle. Usage: fondix_screenshots OUTPUT_DIR
// [LANGUAGE_PACK.rcc] (scripts/screenshots.sh); with a pack, the window shows that pack's
// language, and Qt's own texts (the buttons of the message boxes) follow it.
#include "driven_dialog.h"
#include "language_pack.h"
#include "message_box.h"
#include "modal_box_watch.h"
#include "qt_translation.h"
#include "resource_ids.h"
#include "shell_state.h"
#include "timing.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>

#include <cstdio>
#include <optional>

namespace {

namespace res = fondix::res;

bool Save(DrivenDialog& dialog, const QDir& dir, const QString& name) {
    QApplication::processEvents();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    const bool ok = dialog.Widget()->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Shows the help question with the real message box, saves a picture of the box and cancels it.
bool SaveHelpQuestion(DrivenDialog& dialog, const QDir& dir) {
    bool ok = false;
    LookAtModalBox([&] { dialog.DispatchCommand(fondix::platform::ID_HELP); },
                   [&](QMessageBox& box) {
                       const QString path = dir.filePath(QStringLiteral("help-question.png"));
                       ok = box.grab().save(path);
                       std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
                   });
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: fondix_screenshots OUTPUT_DIR [LANGUAGE_PACK.rcc]\n");
        return 2;
    }
    // Qt speaks the language of the resources, as start-up arranges it.
    QString qtLanguage = QStringLiteral("ja");
    if (argc == 3) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        const auto pack = fondix::language::OpenLanguagePack(path);
        if (!pack) {
            std::fprintf(stderr, "cannot use the language pack %s\n", argv[2]);
            return 1;
        }
        fondix::platform::CResourceSource::SetCurrent(*pack);
        qtLanguage = path.endsWith(QStringLiteral("CHS.rcc")) ? QStringLiteral("zh_CN") : QString();
    }
    fondix::language::InstallQtTranslation(qtLanguage);
    QDir dir(QString::fromLocal8Bit(argv[1]));
    dir.mkpath(QStringLiteral("."));

    // The help document is found: the Help button asks which help to show.
    fondix::ShellState shell;
    shell.HelpFileFound = true;
    DrivenDialog dialog(shell);
    dialog.SetShuffleSeed(7);
    if (!dialog.Create()) {
        return 1;
    }
    bool ok = Save(dialog, dir, QStringLiteral("startup"));
    ok = SaveHelpQuestion(dialog, dir) && ok;

    // From here on the report is answered at once; the pauses of the display speeds take no
    // time.
    QString lastReport;
    fondix::platform::ScopedMessageBoxHook reports(
        [&](const fondix::platform::MessageBoxRequest& request) {
            lastReport = request.text;
            return fondix::platform::IDOK;
        });
    fondix::platform::ScopedSleepHook noPauses([](int) {});

    // Paused in the middle of a run of the 6 x 10 puzzle shown at 高速.
    dialog.Choose(res::IdcDisplay, fondix::DisplayFast);
    dialog.OnPoll = [&](long long poll) {
        if (poll == 4000) {
            dialog.PostClick(res::IdcStart);
        }
    };
    dialog.Click(res::IdcStart);
    dialog.OnPoll = nullptr;
    ok = Save(dialog, dir, QStringLiteral("paused-milk-6x10")) && ok;

    // A completed run of every puzzle, run without display and then shown with 解答のみ.
    const char* names[] = {"milk-6x10", "milk-5x12",  "milk-4x15", "milk-3x20",
                           "milk-8x8",  "black-6x11", "white-5x8", "white-7x7"};
    for (int mode = 0; mode < 8; ++mode) {
        dialog.Choose(res::IdcPuzzle, mode == 0 ? 1 : 0); // a real change of puzzle: a reset
        dialog.Choose(res::IdcPuzzle, mode);
        dialog.Choose(res::IdcDisplay, fondix::DisplayNone);
        dialog.Click(res::IdcStart);
        dialog.Choose(res::IdcDisplay, fondix::DisplaySolutionsOnly);
        std::printf("%s: %s\n", names[mode], qPrintable(QString(lastReport).replace('\n', ' ')));
        ok = Save(dialog, dir, QStringLiteral("solved-") + QString::fromLatin1(names[mode])) && ok;
    }
    dialog.DestroyWindow();
    return ok ? 0 : 1;
}
