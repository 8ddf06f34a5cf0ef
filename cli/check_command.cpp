#include "check_command.h"

#include "builtin_puzzles.h"
#include "command_failure.h"
#include "output_target.h"
#include "piece_options.h"
#include "puzzle_check.h"
#include "puzzle_choice.h"
#include "puzzle_modes.h"
#include "puzzle_writer.h"

#include <cstdio>

namespace fondix::cli {

namespace {

const char* TurnName(packing::PlaneTurn turn) {
    switch (turn) {
    case packing::PlaneTurn::Identity:
        return "identity";
    case packing::PlaneTurn::Quarter:
        return "quarter turn";
    case packing::PlaneTurn::Half:
        return "half turn";
    case packing::PlaneTurn::ThreeQuarters:
        return "three-quarter turn";
    case packing::PlaneTurn::MirrorRows:
        return "mirror top to bottom";
    case packing::PlaneTurn::MirrorCols:
        return "mirror left to right";
    case packing::PlaneTurn::MirrorDiagonal:
        return "mirror on the diagonal";
    case packing::PlaneTurn::MirrorAnti:
        return "mirror on the other diagonal";
    }
    return "?";
}

std::string Copies(const packing::PieceSpec& piece) {
    if (piece.maxCopies == packing::UnlimitedCopies) {
        return piece.minCopies == 0 ? "any number" : std::to_string(piece.minCopies) + " or more";
    }
    if (piece.minCopies == piece.maxCopies) {
        return std::to_string(piece.minCopies) + (piece.minCopies == 1 ? " copy" : " copies");
    }
    return std::to_string(piece.minCopies) + " to " + std::to_string(piece.maxCopies) + " copies";
}

} // namespace

std::string PuzzleReport(const std::string& name, const packing::PackingModel& model) {
    const packing::PuzzleSpec& puzzle = model.Puzzle();
    const packing::BoardSpec& board = puzzle.board;
    std::string out =
        "puzzle     " + name + (puzzle.title.empty() ? "" : ": " + puzzle.title) + "\n";
    int blocked = 0;
    for (const packing::BoardCell cell : board.cells) {
        blocked += cell == packing::BoardCell::Blocked;
    }
    out += "board      " + std::to_string(board.rows) + " x " + std::to_string(board.cols) + ", " +
           std::to_string(model.FillCount()) + " cells to fill, " + std::to_string(blocked) +
           " blocked\n";
    for (int r = 0; r < board.rows; ++r) {
        out += "  ";
        for (int c = 0; c < board.cols; ++c) {
            const packing::BoardCell cell = board.At(r, c);
            out += cell == packing::BoardCell::Fill      ? '#'
                   : cell == packing::BoardCell::Blocked ? 'x'
                                                         : '.';
        }
        out += '\n';
    }
    std::size_t nameWidth = 4;
    for (const packing::PieceSpec& piece : puzzle.pieces) {
        nameWidth = std::max(nameWidth, piece.name.size());
    }
    out += "pieces     " + std::to_string(puzzle.pieces.size()) + " kinds\n";
    long long least = 0;
    long long most = 0;
    bool unbounded = false;
    for (int k = 0; k < model.KindCount(); ++k) {
        const packing::PieceSpec& piece = puzzle.pieces[k];
        const int size = static_cast<int>(piece.cells.size());
        const std::string motion(puzzle_file::MotionWord(piece.motion));
        char line[256];
        std::snprintf(line, sizeof line, "  %-*s %2d cells  %-16s %-9s %d orientation%s\n",
                      static_cast<int>(nameWidth), piece.name.c_str(), size, Copies(piece).c_str(),
                      motion.c_str(), static_cast<int>(model.Kind(k).orientations.size()),
                      model.Kind(k).orientations.size() == 1 ? "" : "s");
        out += line;
        least += static_cast<long long>(size) * piece.minCopies;
        if (piece.maxCopies == packing::UnlimitedCopies) {
            unbounded = true;
        } else {
            most += static_cast<long long>(size) * piece.maxCopies;
        }
    }
    out += "symmetry   " + std::to_string(model.Group().size()) + ":";
    for (std::size_t g = 0; g < model.Group().size(); ++g) {
        out += std::string(g == 0 ? " " : ", ") + TurnName(model.Group()[g].turn);
    }
    out += "\n           (the turns and mirror images that map the board and its pieces onto "
           "themselves)\n";
    if (model.RestrictedKind() >= 0) {
        out += "restricted " + model.Kind(model.RestrictedKind()).name + " starts at " +
               std::to_string(model.RestrictedPlacements().size()) +
               " positions, one of each class of images\n";
    }
    out += "area       the board has " + std::to_string(model.FillCount()) +
           " cells; the pieces cover " +
           (least == most && !unbounded ? std::to_string(least)
                                        : std::to_string(least) + " to " +
                                              (unbounded ? "any number" : std::to_string(most))) +
           "\n";
    return out;
}

int RunCheckCommand(const SolveOptions& options) {
    packing::PuzzleSpec puzzle;
    std::string name;
    if (options.puzzle >= 0) {
        puzzle = puzzle_file::BuiltinPuzzleSpec(options.puzzle);
        name = GetPuzzleMode(options.puzzle).name;
    } else {
        std::string error;
        if (!run::LoadPuzzleFile(options.puzzleFile, options.problem, puzzle, error)) {
            return Fail(error, 2);
        }
        name = run::BaseName(options.puzzleFile);
    }
    const packing::PackingModel model(puzzle);
    std::fputs(PuzzleReport(name, model).c_str(), stdout);
    std::fputs("status     ready to solve\n", stdout);
    return 0;
}

int RunExportCommand(const SolveOptions& options) {
    const std::string text =
        puzzle_file::WritePuzzleText(puzzle_file::BuiltinPuzzleSpec(options.exportBuiltin));
    run::OutputTarget target;
    std::string error;
    if (options.outputPath.empty()) {
        target.OpenStandardOutput();
    } else if (!target.Open(options.outputPath, error)) {
        return FailOpeningOutput(error);
    }
    target.Write(text);
    // An interrupt has removed the file written aside: nothing to put in place.
    if (run::InterruptRequested()) {
        target.Abandon();
        return Interrupted();
    }
    if (!target.Commit(error)) {
        return Fail(error, 1);
    }
    return 0;
}

} // namespace fondix::cli
