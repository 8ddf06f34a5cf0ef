// Solutions written as they come: text, JSON lines and the SVG sheet laid out at the end.

#include "builtin_picture.h"
#include "output_target.h"
#include "parallel_solver.h"
#include "solution_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fondix::run {
namespace {

class WrittenSolutions : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("fondix-writer-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The first `count` solutions of the 7 x 7 puzzle written in a format, as the file holds them.
    std::string Write(SolutionFormat format, int count) {
        CParallelSolver solver(7, 2);
        solver.Solve(2, 0);
        const CFondixEngine& result = solver.Result();
        OutputTarget target;
        std::string error;
        const std::string path = (dir / "out").string();
        EXPECT_TRUE(target.Open(path, error)) << error;
        SolutionWriter writer(format, target, "white-7x7");
        for (int k = 0; k < count; ++k) {
            writer.Add(BuiltinPicture(result, result.SolutionSnapshot(k)));
        }
        EXPECT_TRUE(writer.Finish(error)) << error;
        EXPECT_TRUE(target.Commit(error)) << error;
        std::ifstream file(path);
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }

    std::filesystem::path dir;
};

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(WrittenSolutions, SvgSheetHasOneBoardPerSolutionInThePieceColours) {
    const std::string svg = Write(SolutionFormat::Svg, 95);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_NE(svg.find(".p0{fill:#ff0000}"), std::string::npos);
    EXPECT_NE(svg.find(".p4{fill:#007fff}"), std::string::npos);
    EXPECT_EQ(Occurrences(svg, "<g "), 95u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST_F(WrittenSolutions, TextAndJsonNumberEverySolution) {
    const std::string text = Write(SolutionFormat::Text, 3);
    EXPECT_EQ(Occurrences(text, "solution "), 3u);
    EXPECT_NE(text.find("solution 3\n"), std::string::npos);
    const std::string json = Write(SolutionFormat::Json, 4);
    EXPECT_EQ(Occurrences(json, "\n"), 4u);
    EXPECT_NE(json.find("{\"puzzle\":\"white-7x7\",\"solution\":4,"), std::string::npos);
}

TEST(PieceColours, TheWindowsTwelveThenDistinctOthers) {
    EXPECT_EQ(PieceColourHex(0), "ff0000");
    EXPECT_EQ(PieceColourHex(11), "e6b3ff");
    std::set<std::string> seen;
    for (int colour = 0; colour < 40; ++colour) {
        EXPECT_EQ(PieceColourHex(colour).size(), 6u);
        seen.insert(PieceColourHex(colour));
    }
    EXPECT_EQ(seen.size(), 40u);
}

} // namespace
} // namespace fondix::run
