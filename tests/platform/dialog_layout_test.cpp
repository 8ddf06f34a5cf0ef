// The main window and the About box as built from their templates in the dialog font: whole
// pixels, no control over another, and every text fully visible.
#include "dialog.h"
#include "linked_widget.h"
#include "resource_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

using namespace fondix::platform;
namespace res = fondix::res;

namespace {

struct Placed {
    QWidget* widget;
    const ControlTemplate* control;
};

// The controls of a built dialog, in template order.
std::vector<Placed> ControlsOf(const CDialog& dialog) {
    std::vector<Placed> placed;
    const auto children = dialog.Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    std::size_t next = 0;
    for (QWidget* child : children) {
        if (IsDialogControl(child)) {
            placed.push_back({child, &dialog.Template()->controls.at(next++)});
        }
    }
    return placed;
}

bool IsContainer(ControlKind kind) {
    return kind == ControlKind::GroupBox || kind == ControlKind::EtchedFrame;
}

// Width of a text in the control's font.
int TextWidth(const QWidget* widget, const QString& text) {
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

class BuiltDialog : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dialog.Create()) << Dialog.LoadError().toStdString();
        Controls = ControlsOf(Dialog);
        ASSERT_EQ(Controls.size(), Dialog.Template()->controls.size());
    }
    CDialog Dialog{GetParam()};
    std::vector<Placed> Controls;
};

} // namespace

TEST_P(BuiltDialog, PictureIsWrittenToBeLookedAt) {
    QDir().mkpath(QStringLiteral(FONDIX_SNAPSHOT_DIR));
    const QString path = QStringLiteral(FONDIX_SNAPSHOT_DIR "/dialog-%1.png").arg(GetParam());
    EXPECT_TRUE(Dialog.Widget()->grab().save(path)) << path.toStdString();
}

TEST_P(BuiltDialog, UsesAJapaneseFontAndKeepsTheTemplatesProportions) {
    const QFont font = Dialog.Widget()->font();
    EXPECT_TRUE(QFontInfo(font).family().startsWith(u"Noto Sans CJK"))
        << QFontInfo(font).family().toStdString();
    const DialogUnits& units = *Dialog.Units();
    const QSize size = Dialog.Template()->size;
    EXPECT_EQ(Dialog.Widget()->size(), QSize(MulDiv(size.width(), units.BaseX(), 4),
                                             MulDiv(size.height(), units.BaseY(), 8)));
    // Every control but the drop-down lists sits exactly where its template puts it, left,
    // top and bottom, in whole pixels.
    for (const Placed& p : Controls) {
        const QRect& dlu = p.control->rect;
        const QRect px = p.widget->geometry();
        EXPECT_EQ(px.left(), MulDiv(dlu.left(), units.BaseX(), 4)) << p.control->id;
        EXPECT_EQ(px.top(), MulDiv(dlu.top(), units.BaseY(), 8)) << p.control->id;
        if (p.control->kind != ControlKind::ComboList) {
            EXPECT_EQ(px.top() + px.height(), MulDiv(dlu.bottom() + 1, units.BaseY(), 8))
                << p.control->id;
        }
        EXPECT_TRUE(Dialog.Widget()->rect().contains(px)) << p.control->id;
    }
}

TEST_P(BuiltDialog, NoControlCoversAnotherExceptAFrameAroundIt) {
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        for (std::size_t j = i + 1; j < Controls.size(); ++j) {
            const QRect a = Controls[i].widget->geometry();
            const QRect b = Controls[j].widget->geometry();
            if (!a.intersects(b)) {
                continue;
            }
            const bool aHoldsB = IsContainer(Controls[i].control->kind) && a.contains(b);
            const bool bHoldsA = IsContainer(Controls[j].control->kind) && b.contains(a);
            EXPECT_TRUE(aHoldsB || bHoldsA)
                << "control " << i << " (id " << Controls[i].control->id << ") and control " << j
                << " (id " << Controls[j].control->id << ") overlap";
        }
    }
}

TEST_P(BuiltDialog, EveryTextFitsItsControl) {
    QStyle* style = Dialog.Widget()->style();
    for (const Placed& p : Controls) {
        const QString id = QString::number(p.control->id);
        const QRect r = p.widget->geometry();
        const QFontMetrics metrics(p.widget->font());
        if (auto* label = qobject_cast<QLabel*>(p.widget)) {
            if (label->text().isEmpty()) {
                continue;
            }
            const int frame = 2 * label->frameWidth();
            if (label->wordWrap()) {
                // A text on several lines must fit in height once wrapped at the width.
                const QRect wrapped = metrics.boundingRect(QRect(0, 0, r.width() - frame, 10000),
                                                           Qt::TextWordWrap, label->text());
                EXPECT_LE(wrapped.height(), r.height() - frame) << id.toStdString();
                EXPECT_LE(wrapped.width(), r.width() - frame) << id.toStdString();
                const bool oneLine = r.height() < 2 * metrics.lineSpacing();
                if (oneLine) {
                    EXPECT_LE(TextWidth(label, label->text()), r.width() - frame)
                        << "label " << id.toStdString()
                        << " would wrap: " << label->text().toStdString();
                }
            } else {
                EXPECT_LE(TextWidth(label, label->text()), r.width() - frame)
                    << id.toStdString() << ": " << label->text().toStdString();
                EXPECT_LE(metrics.height(), r.height() - frame) << id.toStdString();
            }
        } else if (auto* box = qobject_cast<QCheckBox*>(p.widget)) {
            const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                                  style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
            EXPECT_LE(indicator + TextWidth(box, box->text()), r.width()) << id.toStdString();
            EXPECT_LE(metrics.height(), r.height()) << id.toStdString();
        } else if (auto* button = qobject_cast<QPushButton*>(p.widget)) {
            const int margin = 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            EXPECT_LE(margin + TextWidth(button, button->text()), r.width()) << id.toStdString();
            EXPECT_LE(metrics.height(), r.height()) << id.toStdString();
        } else if (auto* group = qobject_cast<QGroupBox*>(p.widget)) {
            EXPECT_LE(TextWidth(group, group->title()) + 2 * metrics.averageCharWidth(), r.width())
                << id.toStdString();
        } else if (auto* combo = qobject_cast<QComboBox*>(p.widget)) {
            EXPECT_GE(r.height(), combo->sizeHint().height()) << id.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, BuiltDialog,
                         ::testing::Values(res::DialogMain, res::DialogAbout));

TEST(MainDialogLayout, TheGridFrameLiesInsideTheBoardFrame) {
    CDialog dialog(res::DialogMain);
    ASSERT_TRUE(dialog.Create());
    const QRect board = dialog.GetDlgItem(res::IdcBoardFrame)->Widget()->geometry();
    const QRect grid = dialog.GetDlgItem(res::IdcGrid)->Widget()->geometry();
    EXPECT_TRUE(board.contains(grid));
}
