#include "stored_puzzle.h"

#include "piece_options.h"
#include "puzzle_check.h"
#include "puzzle_writer.h"
#include "stored_fields.h"

#include <cstdlib>

namespace fondix::run {

namespace {

using packing::BoardCell;
using packing::PieceMotion;

// Piece cells lie anywhere, as drawn, but never this far out, and no piece has more cells than
// a board: larger numbers come from a damaged file.
constexpr int MaxCoordinate = 1 << 20;
constexpr std::size_t MaxPieceCells = packing::MaxBoardCells;

constexpr PieceMotion Motions[] = {PieceMotion::Free, PieceMotion::OneSided, PieceMotion::Fixed};

bool ReadBoard(const nlohmann::json& rows, packing::BoardSpec& board) {
    if (!rows.is_array() || rows.empty() || rows.size() > packing::MaxBoardSide ||
        !rows[0].is_string()) {
        return false;
    }
    board.rows = static_cast<int>(rows.size());
    board.cols = static_cast<int>(rows[0].get_ref<const std::string&>().size());
    if (board.cols < 1 || board.cols > packing::MaxBoardSide) {
        return false;
    }
    board.cells.clear();
    for (const nlohmann::json& row : rows) {
        if (!row.is_string() ||
            row.get_ref<const std::string&>().size() != static_cast<std::size_t>(board.cols)) {
            return false;
        }
        for (const char ch : row.get_ref<const std::string&>()) {
            if (ch != '.' && ch != '#' && ch != 'x') {
                return false;
            }
            board.cells.push_back(ch == '#'   ? BoardCell::Fill
                                  : ch == 'x' ? BoardCell::Blocked
                                              : BoardCell::Outside);
        }
    }
    return true;
}

bool ReadCell(const nlohmann::json& pair, packing::GridCell& cell) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
        !pair[1].is_number_integer()) {
        return false;
    }
    const auto row = pair[0].get<std::int64_t>();
    const auto col = pair[1].get<std::int64_t>();
    if (std::llabs(row) > MaxCoordinate || std::llabs(col) > MaxCoordinate) {
        return false;
    }
    cell = {static_cast<int>(row), static_cast<int>(col)};
    return true;
}

bool ReadPiece(const nlohmann::json& json, packing::PieceSpec& piece) {
    std::string motion;
    if (!TextField(json, "name", piece.name) || !WholeField(json, "min", piece.minCopies) ||
        !WholeField(json, "max", piece.maxCopies) || !TextField(json, "motion", motion)) {
        return false;
    }
    const auto word = std::find_if(std::begin(Motions), std::end(Motions), [&](PieceMotion m) {
        return puzzle_file::MotionWord(m) == motion;
    });
    if (word == std::end(Motions)) {
        return false;
    }
    piece.motion = *word;
    const auto cells = json.find("cells");
    if (cells == json.end() || !cells->is_array() || cells->size() > MaxPieceCells) {
        return false;
    }
    piece.cells.resize(cells->size());
    for (std::size_t k = 0; k < cells->size(); ++k) {
        if (!ReadCell((*cells)[k], piece.cells[k])) {
            return false;
        }
    }
    return true;
}

} // namespace

nlohmann::json StoredPuzzleJson(const packing::PuzzleSpec& puzzle) {
    nlohmann::json board = nlohmann::json::array();
    for (int row = 0; row < puzzle.board.rows; ++row) {
        std::string line;
        for (int col = 0; col < puzzle.board.cols; ++col) {
            line += puzzle_file::BoardChar(puzzle.board.At(row, col));
        }
        board.push_back(std::move(line));
    }
    nlohmann::json pieces = nlohmann::json::array();
    for (const packing::PieceSpec& piece : puzzle.pieces) {
        nlohmann::json cells = nlohmann::json::array();
        for (const packing::GridCell& cell : piece.cells) {
            cells.push_back({cell.row, cell.col});
        }
        pieces.push_back({{"name", piece.name},
                          {"cells", std::move(cells)},
                          {"min", piece.minCopies},
                          {"max", piece.maxCopies},
                          {"motion", puzzle_file::MotionWord(piece.motion)}});
    }
    return {{"title", puzzle.title}, {"board", std::move(board)}, {"pieces", std::move(pieces)}};
}

std::string StoredPuzzleText(const packing::PuzzleSpec& puzzle) {
    return StoredPuzzleJson(puzzle).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ReadStoredPuzzle(const nlohmann::json& json, packing::PuzzleSpec& puzzle, std::string& why) {
    puzzle = {};
    const auto board = json.is_object() ? json.find("board") : json.end();
    if (!TextField(json, "title", puzzle.title) || board == json.end() ||
        !ReadBoard(*board, puzzle.board)) {
        why = "its board is missing or misshapen";
        return false;
    }
    const auto pieces = json.find("pieces");
    if (pieces == json.end() || !pieces->is_array() ||
        pieces->size() > static_cast<std::size_t>(packing::MaxPieceKinds)) {
        why = "its pieces are missing";
        return false;
    }
    puzzle.pieces.resize(pieces->size());
    for (std::size_t k = 0; k < pieces->size(); ++k) {
        if (!ReadPiece((*pieces)[k], puzzle.pieces[k])) {
            why = "piece " + std::to_string(k + 1) + " is misshapen";
            return false;
        }
    }
    if (const auto problem = packing::FindProblem(puzzle)) {
        why = problem->message;
        return false;
    }
    return true;
}

std::string StoredPuzzleProblem(const packing::PuzzleSpec& puzzle) {
    const nlohmann::json stored = nlohmann::json::parse(StoredPuzzleText(puzzle), nullptr, false);
    packing::PuzzleSpec again;
    std::string why;
    if (!ReadStoredPuzzle(stored, again, why)) {
        return "its stored form does not read back: " + why;
    }
    if (!(again == puzzle)) {
        return "its stored form reads back as another puzzle (names and the title must be UTF-8)";
    }
    return {};
}

} // namespace fondix::run
