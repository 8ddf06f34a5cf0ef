// The board centred in its frame: measured on a picture of the window, for every puzzle in every
// language, the grid lies as far from the frame's top line as from its bottom line and as far
// from its left line as from its right line, and fills the frame's limiting side up to the
// margin.
#include "driven_dialog.h"
#include "language_pack.h"
#include "resource_source.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace res = fondix::res;
using fondix::platform::CResourceSource;

namespace {

// Steps from a point in a direction until the colour is not `face`; the position reached, or
// nothing at the border of the image.
std::optional<int> FirstNotFace(const QImage& image, QPoint from, QPoint step, QRgb face) {
    for (QPoint p = from; image.rect().contains(p); p += step) {
        if ((image.pixel(p) | 0xFF000000u) != face) {
            return step.x() != 0 ? p.x() : p.y();
        }
    }
    return std::nullopt;
}

struct Measured {
    int frameLeft, frameTop, frameRight, frameBottom; // outermost pixels of the frame's lines
    int gridLeft, gridTop, gridRight, gridBottom;     // outermost pixels of the grid
};

// Measures the frame inside the group box's place and the grid inside the frame. The frame's
// lines are two pixels wide; the grid is what comes after them on the face colour.
std::optional<Measured> Measure(const QImage& image, const QRect& box, QRgb face) {
    Measured m{};
    const int midY = box.center().y();
    const auto left = FirstNotFace(image, {box.left(), midY}, {1, 0}, face);
    const auto right = FirstNotFace(image, {box.right(), midY}, {-1, 0}, face);
    const auto bottom = FirstNotFace(image, {box.center().x(), box.bottom()}, {0, -1}, face);
    if (!left || !right || !bottom) {
        return std::nullopt;
    }
    // The top line, looked for down the right line, where no caption reaches.
    const auto top = FirstNotFace(image, {*right - 1, box.top()}, {0, 1}, face);
    if (!top) {
        return std::nullopt;
    }
    m = {*left, *top, *right, *bottom, 0, 0, 0, 0};
    const QPoint centre((m.frameLeft + m.frameRight) / 2, (m.frameTop + m.frameBottom) / 2);
    const auto gl = FirstNotFace(image, {m.frameLeft + 2, centre.y()}, {1, 0}, face);
    const auto gr = FirstNotFace(image, {m.frameRight - 2, centre.y()}, {-1, 0}, face);
    const auto gt = FirstNotFace(image, {centre.x(), m.frameTop + 2}, {0, 1}, face);
    const auto gb = FirstNotFace(image, {centre.x(), m.frameBottom - 2}, {0, -1}, face);
    if (!gl || !gr || !gt || !gb) {
        return std::nullopt;
    }
    m.gridLeft = *gl;
    m.gridRight = *gr;
    m.gridTop = *gt;
    m.gridBottom = *gb;
    return m;
}

class BoardFrame : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (const std::string code = GetParam(); code != "ja") {
            const auto pack = fondix::language::OpenLanguagePack(
                QStringLiteral(FONDIX_PACK_DIR "/fondix64") + QString::fromStdString(code) +
                QStringLiteral(".rcc"));
            ASSERT_TRUE(pack);
            CResourceSource::SetCurrent(*pack);
        }
    }
    void TearDown() override {
        CResourceSource::SetCurrent(CResourceSource(CResourceSource::BuiltInRoot));
    }
};

} // namespace

TEST_P(BoardFrame, EveryPuzzleSitsCentredInTheFrameThatIsDrawn) {
    DrivenDialog dialog;
    ASSERT_TRUE(dialog.Create());
    QWidget* window = dialog.Widget();
    const QRect box = dialog.Control(res::IdcBoardFrame)->geometry();
    const QRgb face = window->palette().color(QPalette::Window).rgb() | 0xFF000000u;
    for (int mode = 0; mode < fondix::PuzzleModeCount; ++mode) {
        SCOPED_TRACE("puzzle " + std::to_string(mode));
        dialog.Choose(res::IdcPuzzle, mode);
        const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const std::optional<Measured> m = Measure(image, box, face);
        ASSERT_TRUE(m);
        const int left = m->gridLeft - m->frameLeft;
        const int right = m->frameRight - m->gridRight;
        const int top = m->gridTop - m->frameTop;
        const int bottom = m->frameBottom - m->gridBottom;
        EXPECT_LE(std::abs(left - right), 1) << left << " left, " << right << " right";
        EXPECT_LE(std::abs(top - bottom), 1) << top << " above, " << bottom << " below";
        // The limiting side is filled up to the margin, on both of its ends.
        const bool byHeight =
            std::abs(top - bottom) + std::abs(top - fondix::CFondixDlg::FrameMargin) == 0;
        const bool byWidth =
            std::abs(left - right) + std::abs(left - fondix::CFondixDlg::FrameMargin) == 0;
        EXPECT_TRUE(byHeight || byWidth) << left << " " << right << " " << top << " " << bottom;
        // What was measured is the grid window, whole.
        const QRect grid = dialog.Grid.Widget()->geometry();
        EXPECT_EQ(QRect(QPoint(m->gridLeft, m->gridTop), QPoint(m->gridRight, m->gridBottom)),
                  grid);
        // The caption, on the top line, stays clear of the board.
        const int captionBottom =
            box.top() + QFontMetrics(dialog.Control(res::IdcBoardFrame)->font()).height();
        EXPECT_LT(captionBottom, grid.top());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BoardFrame, ::testing::Values("ja", "ENU", "CHS"));
