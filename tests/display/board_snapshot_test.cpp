// Pictures of every puzzle's empty board and of solved boards, written as PNG files to be looked
// at (FONDIX_SNAPSHOT_DIR), and checked here for what any picture of a board must show.
#include "dialog.h"
#include "displayed_engine.h"
#include "grid_pixels.h"
#include "piece_palette.h"
#include "resource_ids.h"
#include "sys_colors.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace fondix;
using platform::CRect;

namespace {

constexpr int CellPixels = 32;

QString SnapshotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(FONDIX_SNAPSHOT_DIR));
    return QStringLiteral(FONDIX_SNAPSHOT_DIR "/") + name;
}

// The colour at the centre of the grid cell of board cell (row, col).
QRgb CentreOf(const QImage& image, const CClrGrid& grid, int row, int col) {
    const CRect r = grid.GetCellRect(col, row);
    return image.pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2) | 0xFF000000u;
}

// Every board cell must show as the board says: a wall cell in the face colour all over, a
// piece in its palette colour, a free cell hatched.
void ExpectPictureMatchesBoard(const QImage& image, const DisplayedEngine& engine,
                               const CClrGrid& grid) {
    const QPalette& palette = grid.Widget()->palette();
    const QRgb face = Opaque(platform::GetSysColor(platform::SysColor::BtnFace, palette));
    const QRgb shadow = Opaque(platform::GetSysColor(platform::SysColor::BtnShadow, palette));
    for (int c = 0; c < engine.Cols; ++c) {
        for (int r = 0; r < engine.Rows; ++r) {
            const std::uint8_t code = engine.Board[engine.BoardIndex(r, c)];
            const CRect cell = grid.GetCellRect(c, r);
            if (code == CellWall) {
                EXPECT_EQ(ColoursIn(image, cell), std::set<QRgb>{face}) << r << "," << c;
            } else if (code == CellEmpty) {
                const auto inside = ColoursIn(
                    image, {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1});
                EXPECT_EQ(inside, (std::set<QRgb>{face, shadow})) << r << "," << c;
            } else {
                EXPECT_EQ(CentreOf(image, grid, r, c),
                          Opaque(platform::ToQColor(PiecePalette.at(code))))
                    << r << "," << c;
            }
        }
    }
}

class Snapshot : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Engine->SetUp(GetParam(), Grid);
        ASSERT_TRUE(Grid.Create(
            nullptr, {0, 0, Engine->Cols * CellPixels, Engine->Rows * CellPixels}, 1001));
    }
    CClrGrid Grid;
    std::unique_ptr<DisplayedEngine> Engine = std::make_unique<DisplayedEngine>(Grid);
};

} // namespace

TEST_P(Snapshot, EmptyBoard) {
    Engine->RenderBoard(true);
    const QImage image = GrabGrid(Grid);
    ASSERT_TRUE(image.save(SnapshotPath(QStringLiteral("empty-mode-%1.png").arg(GetParam()))));
    ExpectPictureMatchesBoard(image, *Engine, Grid);
}

INSTANTIATE_TEST_SUITE_P(EveryPuzzle, Snapshot, ::testing::Range(0, PuzzleModeCount));

class SolvedSnapshot : public Snapshot {};

TEST_P(SolvedSnapshot, EveryStoredSolution) {
    // The search runs headless; the stored solutions are then replayed one by one.
    Engine->DisplayMode = DisplayNone;
    Engine->RunState = RunStarted;
    ASSERT_TRUE(Engine->RunSearch());
    ASSERT_GT(Engine->SolutionCount, 0);
    Engine->RunState = RunCompleted;
    Engine->StopAtEachSolution = 1;
    const int shown = std::min(Engine->SolutionCount, 2);
    for (int k = 0; k < shown; ++k) {
        std::memcpy(Engine->Board, Engine->SolutionSnapshot(k), Engine->BoardSize);
        Engine->RenderBoard(true);
        const QImage image = GrabGrid(Grid);
        ASSERT_TRUE(image.save(
            SnapshotPath(QStringLiteral("solved-mode-%1-%2.png").arg(GetParam()).arg(k + 1))));
        ExpectPictureMatchesBoard(image, *Engine, Grid);
        // A solution covers every free cell with a piece: no hatching is left.
        for (int c = 0; c < Engine->Cols; ++c) {
            for (int r = 0; r < Engine->Rows; ++r) {
                EXPECT_NE(Engine->Board[Engine->BoardIndex(r, c)], CellEmpty);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPuzzle, SolvedSnapshot, ::testing::Range(0, PuzzleModeCount));

namespace {

// The main window with the grid in its board frame, placed the way the main window places it:
// square cells as large as the frame allows, centred.
class BoardWindow : public platform::CDialog {
public:
    BoardWindow() : CDialog(res::DialogMain) {}
    CClrGrid Grid;
    std::unique_ptr<DisplayedEngine> Engine = std::make_unique<DisplayedEngine>(Grid);

protected:
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        Grid.SubclassDlgItem(res::IdcGrid, this);
        Engine->Renderer.AttachCounters(GetDlgItem(res::IdcTrialCount),
                                        GetDlgItem(res::IdcSolutionCount));
        return true;
    }
};

} // namespace

TEST(WindowSnapshot, MainWindowWithASolvedBoard) {
    BoardWindow window;
    ASSERT_TRUE(window.Create());
    DisplayedEngine& engine = *window.Engine;
    engine.SetUp(3, window.Grid);
    engine.DisplayMode = DisplayNone;
    engine.RunState = RunStarted;
    ASSERT_TRUE(engine.RunSearch());
    engine.ShowTrialCount();
    engine.RunState = RunCompleted;
    engine.StopAtEachSolution = 1;

    CRect area = window.GetDlgItem(res::IdcBoardFrame)->GetWindowRect();
    window.ScreenToClient(area);
    area = {area.left + 12, area.top + 24, area.right - 12, area.bottom - 12};
    const double cell =
        std::min(double(area.Width()) / engine.Cols, double(area.Height()) / engine.Rows);
    const int w = int(engine.Cols * cell + 0.5), h = int(engine.Rows * cell + 0.5);
    window.Grid.SetWindowPos(nullptr, area.left + (area.Width() - w) / 2,
                             area.top + (area.Height() - h) / 2, w, h, platform::SWP_NOZORDER);
    window.SetDlgItemText(res::IdcBoardFrame, QStringLiteral("ミルク (Pentomino)  3 x 20"));

    std::memcpy(engine.Board, engine.SolutionSnapshot(0), engine.BoardSize);
    engine.ReplayCursor = 0;
    engine.RenderBoard(true);
    engine.ShowSolutionCount();
    EXPECT_EQ(window.GetDlgItemText(res::IdcSolutionCount), u"1 / 2");
    EXPECT_FALSE(window.GetDlgItemText(res::IdcTrialCount).isEmpty());

    const QImage image = window.Widget()->grab().toImage();
    ASSERT_TRUE(image.save(SnapshotPath(QStringLiteral("main-window-mode-3.png"))));
    ExpectPictureMatchesBoard(GrabGrid(window.Grid), engine, window.Grid);
}
