#include "builtin_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

namespace fondix::run {
namespace {

std::string SolutionText(const CFondixEngine& engine, const std::uint8_t* snapshot) {
    return PictureText(BuiltinPicture(engine, snapshot));
}

std::string SolutionJson(const CFondixEngine& engine, const std::uint8_t* snapshot, int number) {
    return PictureJson(BuiltinPicture(engine, snapshot), GetPuzzleMode(engine.PuzzleMode).name,
                       static_cast<std::uint64_t>(number));
}

class SolvedBoards : public ::testing::Test {
protected:
    void Solve(int mode) {
        engine.PrepareRun(mode, 11);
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
            int pieces = 0;
            for (std::size_t at = json.find("{\"shape\":\""); at != std::string::npos;
                 at = json.find("{\"shape\":\"", at + 1)) {
                ++pieces;
                const char letter = json[at + 10];
                const std::size_t orientation = json.find("\"orientation\":", at) + 14;
                EXPECT_NE(json[orientation], '-');
                const std::size_t end = json.find("]]}", at);
                // Every [row,col] pair of this piece holds its letter in the grid.
                int cells = 0;
                for (std::size_t c = json.find("[", json.find("\"cells\":[", at) + 9); c < end;
                     c = json.find("[", c + 1)) {
                    int r = 0;
                    int col = 0;
                    ASSERT_EQ(std::sscanf(json.c_str() + c, "[%d,%d]", &r, &col), 2);
                    EXPECT_EQ(grid[r * (engine.Cols + 1) + col], letter);
                    ++cells;
                }
                EXPECT_GE(cells, 3);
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
} // namespace fondix::run
