/*
 * Checks the name that message boxes carry as their caption, then the boxes themselves, in two
 * ways. With a hook installed no box appears, and the hook sees the request and supplies the
 * answer. Without one a real modal box opens, and a timer armed beforehand inspects and closes it,
 * because AppMessageBox blocks until then.
 */
#include "application_name.h"
#include "message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace fondix::platform;

TEST(ApplicationName, IsTheExecutableNameWithoutItsExtension) {
    EXPECT_EQ(ApplicationNameFromPath(QStringLiteral("/opt/fondix/fondix64")), u"fondix64");
    EXPECT_EQ(ApplicationNameFromPath(QStringLiteral("C:/Tools/Fondix64.exe")), u"Fondix64");
    // Only the last extension is cut off, so my.solver.bin keeps its first dot.
    EXPECT_EQ(ApplicationNameFromPath(QStringLiteral("/x/my.solver.bin")), u"my.solver");
    EXPECT_EQ(ApplicationNameFromPath(QString()), u"");
    // This is the name of the running test program, so renaming its executable breaks this line
    // and the caption checks below.
    EXPECT_EQ(ApplicationName(), u"platform_tests");
}

TEST(AppMessageBox, TestHookAnswersWithTheCaptionTextAndStyle) {
    // Declared before the hook, which refers to it, so it is destroyed after the hook.
    std::vector<MessageBoxRequest> asked;
    ScopedMessageBoxHook hook([&](const MessageBoxRequest& request) {
        asked.push_back(request);
        // The request is already stored here, so the size is 1 during the first call, which gets
        // IDNO; later calls get IDOK.
        return asked.size() == 1 ? IDNO : IDOK;
    });
    EXPECT_EQ(AppMessageBox(QStringLiteral("question"), MB_ICONINFORMATION | MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(AppMessageBox(QStringLiteral("report")), IDOK);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].caption, u"platform_tests");
    EXPECT_EQ(asked[0].text, u"question");
    EXPECT_EQ(asked[0].type, MB_ICONINFORMATION | MB_YESNOCANCEL);
    EXPECT_EQ(asked[1].type, MB_OK);
}

namespace {

// Presses a button of the message box once it is up, and tells what the box offered.
struct BoxAnswer {
    QMessageBox::StandardButton press = QMessageBox::NoButton;
    QMessageBox::StandardButtons offered;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    bool seen = false;
};

// Call this before the box is opened. The answer is held by reference and has to live until the
// timer has found the box.
void AnswerWhenShown(BoxAnswer& answer) {
    QTimer::singleShot(0, [&answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            // Arms a new single shot, so the search repeats at each pass of the event loop until a
            // message box is the active modal widget.
            AnswerWhenShown(answer); // not up yet
            return;
        }
        answer.seen = true;
        answer.offered = box->standardButtons();
        answer.icon = box->icon();
        answer.caption = box->windowTitle();
        if (answer.press == QMessageBox::NoButton) {
            box->reject(); // closed without a button, as with Escape or the close box
        } else {
            // The button has to be among those offered, as button() returns null for others.
            box->button(answer.press)->click();
        }
    });
}

} // namespace

TEST(AppMessageBox, ShowsTheButtonsAndIconsOfItsStyleAndMapsTheAnswer) {
    const struct {
        unsigned type;
        QMessageBox::StandardButton press = QMessageBox::NoButton;
        QMessageBox::StandardButtons offered;
        QMessageBox::Icon icon;
        // Closing the box without a button counts as Cancel where that is offered, but as OK where
        // OK is the sole button.
        int result;
    } cases[] = {
        {MB_OK, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::NoIcon, IDOK},
        {MB_OK, QMessageBox::NoButton, QMessageBox::Ok, QMessageBox::NoIcon, IDOK},
        {MB_ICONERROR | MB_OK, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Critical, IDOK},
        {MB_ICONINFORMATION | MB_OKCANCEL, QMessageBox::Cancel,
         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Information, IDCANCEL},
        {MB_ICONINFORMATION | MB_OKCANCEL, QMessageBox::NoButton,
         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Information, IDCANCEL},
        {MB_ICONINFORMATION | MB_YESNOCANCEL, QMessageBox::Yes,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Information, IDYES},
        {MB_ICONINFORMATION | MB_YESNOCANCEL, QMessageBox::No,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Information, IDNO},
    };
    for (const auto& c : cases) {
        BoxAnswer answer;
        answer.press = c.press;
        AnswerWhenShown(answer);
        EXPECT_EQ(AppMessageBox(QStringLiteral("text"), c.type), c.result) << c.type;
        // Shows that the fields compared next came from a real box and are not their initial
        // values.
        EXPECT_TRUE(answer.seen);
        EXPECT_EQ(answer.offered, c.offered) << c.type;
        EXPECT_EQ(answer.icon, c.icon) << c.type;
        EXPECT_EQ(answer.caption, u"platform_tests");
    }
}
