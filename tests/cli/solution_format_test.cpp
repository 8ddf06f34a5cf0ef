#include "solution_format.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

namespace fondix::cli {
namespace {

class SolvedBoards : public ::testing::Test {
protected:
    void Solve(int mode) {
        engine.BuildAllOrientations();
        engine.PuzzleMode = mode;
        engine.DisplayMode = DisplayNone;
        engine.SetShuffleSeed(11);
        engine.SetupPuzzle();
        engine.ResetRun();
        ASSERT_TRUE(engine.RunSearch());
    }
    CFondixEngine engine;
};

TEST_F(SolvedBoards, TextGridShowsEveryPieceWithItsLetter) {
    Solve(4); // 8 x 8 with the blocked centre
    const std::string text = SolutionText(engine, engine.SolutionSnapshot(0));
    std::istringstream lines(text);
    std::map<char, int> letters;
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.size(), 8u) << line;
        for (char c : line) {
            ++letters[c];
        }
        ++rows;
    }
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(letters['.'], 4) << "the blocked centre";
    for (char c : std::string("LXUIPZYTWFNV")) {
        EXPECT_EQ(letters[c], 5) << c;
    }
}

TEST_F(SolvedBoards, JsonCellsAgreeWithTheGridAndTheOrientation) {
    for (int mode : {3, 7}) {
        Solve(mode);
        for (int k = 0; k < engine.StoredSolutionCount(); ++k) {
            const std::uint8_t* board = engine.SolutionSnapshot(k);
            const std::string json = SolutionJson(engine, board, k + 1);
            ASSERT_EQ(json.find('\n'), std::string::npos) << "one line per solution";
            EXPECT_NE(json.find("\"solution\":" + std::to_string(k + 1)), std::string::npos);

            const std::string grid = SolutionText(engine, board);
            const std::regex piece(
                R"re(\{"shape":"(.)","orientation":(-?\d+),"cells":\[((?:\[\d+,\d+\],?)+)\]\})re");
            int pieces = 0;
            for (auto it = std::sregex_iterator(json.begin(), json.end(), piece);
                 it != std::sregex_iterator(); ++it) {
                ++pieces;
                const char letter = (*it)[1].str()[0];
                EXPECT_GE(std::stoi((*it)[2]), 0);
                const std::string cells = (*it)[3];
                const std::regex cell(R"(\[(\d+),(\d+)\])");
                for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell);
                     c != std::sregex_iterator(); ++c) {
                    const int r = std::stoi((*c)[1]);
                    const int col = std::stoi((*c)[2]);
                    EXPECT_EQ(grid[r * (engine.Cols + 1) + col], letter);
                }
            }
            EXPECT_EQ(pieces, engine.PieceCount);
        }
    }
}

TEST_F(SolvedBoards, OrientationOnBoardFindsEveryPlacedPiece) {
    Solve(6);
    for (int k = 0; k < 50; ++k) {
        for (int slot = 0; slot < engine.PieceCount; ++slot) {
            EXPECT_GE(OrientationOnBoard(engine, engine.SolutionSnapshot(k), slot), 0);
        }
    }
}

} // namespace
} // namespace fondix::cli
