#include "burrtools_import.h"

#include "burrtools_voxels.h"
#include "finish_import.h"
#include "gzip_inflate.h"
#include "optional_cells.h"
#include "polyomino.h"
#include "puzzle_description.h"
#include "text_place.h"
#include "utf8_text.h"
#include "voxel_layer.h"
#include "whole_number.h"

#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace fondix::importers {

namespace {

// BurrTools keeps piece counts in 16 bits.
constexpr long long MaxCount = 65535;
// Shape ids index the shapes list; no real file comes near this.
constexpr long long MaxShapeId = 1 << 24;

// BurrTools' grid types, by the number its files give them.
std::string GridName(long long type) {
    switch (type) {
    case 1:
        return "triangular prisms";
    case 2:
        return "spheres";
    case 3:
        return "rhombic dodecahedra";
    case 4:
        return "tetrahedra and octahedra";
    default:
        return "an unknown grid";
    }
}

// BurrTools shows shapes as S1, S2, ... with their name when they have one.
std::string ShapeLabel(int id, const std::string& name) {
    std::string label = "shape S" + std::to_string(id + 1);
    if (!name.empty()) {
        label += " '" + name + "'";
    }
    return label;
}

// One kind of piece of the problem: a shape and its range of copies.
struct Part {
    int shape = 0;
    int min = 1;
    int max = 1;
};

class BurrToolsReader {
public:
    BurrToolsReader(std::string_view xml, const std::string& fileName,
                    const BurrToolsOptions& options)
        : xml(xml), file(fileName), options(options) {}

    puzzle_file::ReadResult Read(const pugi::xml_node& root);

private:
    bool Fail(const pugi::xml_node& node, std::string message) {
        failure = ImportFailure(file, PlaceOf(node), std::move(message));
        return false;
    }
    TextPlace PlaceOf(const pugi::xml_node& node) const {
        const std::ptrdiff_t offset = node.offset_debug();
        if (offset < 0) {
            return {};
        }
        // The offset is that of the element's name; point at its '<'.
        const auto at = static_cast<std::size_t>(offset);
        return PlaceOfOffset(xml, at > 0 && xml[at - 1] == '<' ? at - 1 : at);
    }
    bool ReadNumber(const pugi::xml_node& node, const char* attribute, long long max,
                    long long& value);
    bool CheckPuzzle(const pugi::xml_node& root);
    bool ReadParts(const pugi::xml_node& problem);
    bool ReadColourPairs(const pugi::xml_node& problem);
    bool ReadShape(int id, const char* role, VoxelSpace& space);
    bool ReadBoard(const pugi::xml_node& problem);
    bool ReadPieces();
    bool CheckColours();
    bool SettleVariableCells();
    std::string UniqueName(int shape, const std::string& name);

    std::string_view xml;
    std::string file;
    BurrToolsOptions options;
    puzzle_file::ReadResult failure;

    std::vector<pugi::xml_node> shapes;
    int colourCount = 0;
    std::set<std::pair<int, int>> allowedColours; // piece colour, result colour (both from 1)
    std::vector<Part> parts;
    int resultShape = -1;
    VoxelLayer resultLayer;
    std::vector<VoxelSpace> pieceSpaces;

    packing::PuzzleSpec puzzle;
    PuzzlePlaces places;
};

bool BurrToolsReader::ReadNumber(const pugi::xml_node& node, const char* attribute, long long max,
                                 long long& value) {
    const pugi::xml_attribute found = node.attribute(attribute);
    if (!found) {
        return Fail(node,
                    std::string("<") + node.name() + "> has no '" + attribute + "' attribute");
    }
    const std::optional<long long> number = ParseWholeNumber(found.value(), max);
    if (!number) {
        return Fail(node, std::string("<") + node.name() + "> " + attribute + "=\"" +
                              Printable(found.value()) + "\" is not a whole number from 0 to " +
                              std::to_string(max));
    }
    value = *number;
    return true;
}

bool BurrToolsReader::CheckPuzzle(const pugi::xml_node& root) {
    if (std::string_view(root.name()) != "puzzle") {
        return Fail(root,
                    std::string("this is not a BurrTools puzzle: the outermost element is <") +
                        Printable(root.name()) + ">, not <puzzle>");
    }
    long long version = 0;
    if (!ReadNumber(root, "version", MaxCount, version)) {
        return false;
    }
    if (version != 1 && version != 2) {
        return Fail(root, "BurrTools puzzle version " + std::to_string(version) +
                              " is unknown; versions 1 and 2 are read");
    }
    // Without a grid type BurrTools assumes cubes.
    if (const pugi::xml_node grid = root.child("gridType")) {
        long long type = 0;
        if (!ReadNumber(grid, "type", MaxCount, type)) {
            return false;
        }
        if (type != 0) {
            return Fail(grid, "the puzzle is built of " + GridName(type) + " (grid type " +
                                  std::to_string(type) +
                                  "); only puzzles of cubes (grid type 0) can be read");
        }
    }
    const auto colours = root.child("colors").children("color");
    colourCount = static_cast<int>(std::distance(colours.begin(), colours.end()));
    for (const pugi::xml_node voxel : root.child("shapes").children("voxel")) {
        shapes.push_back(voxel);
    }
    return true;
}

bool BurrToolsReader::ReadParts(const pugi::xml_node& problem) {
    std::set<int> seen;
    for (const pugi::xml_node shape : problem.child("shapes").children("shape")) {
        long long id = 0;
        if (!ReadNumber(shape, "id", MaxShapeId, id)) {
            return false;
        }
        if (id >= static_cast<long long>(shapes.size())) {
            return Fail(shape, "the problem uses shape S" + std::to_string(id + 1) +
                                   ", but the file has " + std::to_string(shapes.size()) +
                                   " shapes");
        }
        if (!seen.insert(static_cast<int>(id)).second) {
            return Fail(shape, "the problem lists shape S" + std::to_string(id + 1) + " twice");
        }
        long long min = 1;
        long long max = 1;
        const bool hasMin = static_cast<bool>(shape.attribute("min"));
        const bool hasMax = static_cast<bool>(shape.attribute("max"));
        if (shape.attribute("count")) {
            if (!ReadNumber(shape, "count", MaxCount, min)) {
                return false;
            }
            max = min;
        } else if (hasMin || hasMax) {
            if (hasMin != hasMax) {
                return Fail(shape, std::string("<shape> has '") + (hasMin ? "min" : "max") +
                                       "' without '" + (hasMin ? "max" : "min") +
                                       "'; give both, or 'count'");
            }
            if (!ReadNumber(shape, "min", MaxCount, min) ||
                !ReadNumber(shape, "max", MaxCount, max)) {
                return false;
            }
            if (min > max) {
                return Fail(shape, "<shape> min=\"" + std::to_string(min) + "\" is above max=\"" +
                                       std::to_string(max) + "\"");
            }
        }
        // A shape that may not be used at all adds nothing.
        if (max > 0) {
            parts.push_back({static_cast<int>(id), static_cast<int>(min), static_cast<int>(max)});
        }
    }
    if (static_cast<int>(parts.size()) > packing::MaxPieceKinds) {
        return Fail(problem, "the problem has more than " + std::to_string(packing::MaxPieceKinds) +
                                 " kinds of pieces");
    }
    return true;
}

bool BurrToolsReader::ReadColourPairs(const pugi::xml_node& problem) {
    for (const pugi::xml_node pair : problem.child("bitmap").children("pair")) {
        long long piece = 0;
        long long result = 0;
        if (!ReadNumber(pair, "piece", MaxCount, piece) ||
            !ReadNumber(pair, "result", MaxCount, result)) {
            return false;
        }
        // The file counts colours from 0, the voxels from 1 (0 being no colour).
        allowedColours.insert({static_cast<int>(piece) + 1, static_cast<int>(result) + 1});
    }
    return true;
}

bool BurrToolsReader::ReadShape(int id, const char* role, VoxelSpace& space) {
    const pugi::xml_node node = shapes[id];
    VoxelRead read = ReadVoxels(node, packing::MaxBoardCells);
    if (!read.space) {
        return Fail(node, ShapeLabel(id, Printable(node.attribute("name").value())) + " (the " +
                              role + "): " + read.error);
    }
    space = std::move(*read.space);
    const std::string label = ShapeLabel(id, space.name);
    if (!FlatAxis(space)) {
        return Fail(node, std::string("the ") + role + ", " + label +
                              ", is three-dimensional: its voxels span " +
                              ExtentText(ExtentOf(space)) +
                              "; only puzzles one layer thick can be read");
    }
    if (space.Truncated()) {
        return Fail(node, std::string("the ") + role + ", " + label + ", has " +
                              std::to_string(space.nonEmpty) + " cells; no board holds more than " +
                              std::to_string(packing::MaxBoardCells));
    }
    return true;
}

bool BurrToolsReader::ReadBoard(const pugi::xml_node& problem) {
    const pugi::xml_node result = problem.child("result");
    if (!result) {
        return Fail(problem, "the problem has no result shape");
    }
    long long id = 0;
    if (!ReadNumber(result, "id", MaxShapeId, id)) {
        return false;
    }
    if (id >= static_cast<long long>(shapes.size())) {
        return Fail(result, "the result is shape S" + std::to_string(id + 1) +
                                ", but the file has " + std::to_string(shapes.size()) + " shapes");
    }
    resultShape = static_cast<int>(id);
    VoxelSpace space;
    if (!ReadShape(resultShape, "result shape", space)) {
        return false;
    }
    resultLayer = LayFlat(space, *FlatAxis(space));
    if (resultLayer.rows > packing::MaxBoardSide || resultLayer.cols > packing::MaxBoardSide) {
        return Fail(shapes[resultShape], "the board is " + std::to_string(resultLayer.rows) +
                                             " x " + std::to_string(resultLayer.cols) +
                                             "; the largest is " +
                                             std::to_string(packing::MaxBoardSide) + " x " +
                                             std::to_string(packing::MaxBoardSide));
    }
    places.board = PlaceOf(shapes[resultShape]);
    return true;
}

std::string BurrToolsReader::UniqueName(int shape, const std::string& name) {
    const auto taken = [this](const std::string& candidate) {
        for (const packing::PieceSpec& piece : puzzle.pieces) {
            if (piece.name == candidate) {
                return true;
            }
        }
        return false;
    };
    if (!name.empty() && !taken(name)) {
        return name;
    }
    std::string plain = "S";
    plain += std::to_string(shape + 1);
    std::string candidate = plain;
    for (int n = 2; taken(candidate); ++n) {
        candidate = plain + "-" + std::to_string(n);
    }
    return candidate;
}

bool BurrToolsReader::ReadPieces() {
    for (const Part& part : parts) {
        VoxelSpace space;
        if (!ReadShape(part.shape, "piece", space)) {
            return false;
        }
        for (const Voxel& voxel : space.cells) {
            if (voxel.state == VoxelState::Variable) {
                return Fail(shapes[part.shape],
                            "piece " + ShapeLabel(part.shape, space.name) +
                                " has variable voxels ('+'); a piece's voxels must be filled");
            }
        }
        // The name becomes the piece's, which output and stored files give as UTF-8 text.
        const std::string_view name = shapes[part.shape].attribute("name").value();
        if (const std::size_t bad = puzzle_file::InvalidUtf8At(name);
            bad != std::string_view::npos) {
            return Fail(shapes[part.shape], "the name of piece " +
                                                ShapeLabel(part.shape, space.name) +
                                                " is not UTF-8 text: " + DescribeByte(name[bad]) +
                                                " does not begin a UTF-8 character");
        }
        const VoxelLayer layer = LayFlat(space, *FlatAxis(space));
        packing::PieceSpec piece;
        piece.name = UniqueName(part.shape, space.name);
        for (const LayerCell& cell : layer.cells) {
            piece.cells.push_back({cell.row, cell.col});
        }
        piece.cells = packing::NormalForm(std::move(piece.cells));
        piece.minCopies = part.min;
        piece.maxCopies = part.max;
        // In space a flat piece can always be turned over.
        piece.motion = packing::PieceMotion::Free;
        puzzle.pieces.push_back(std::move(piece));
        places.pieces.push_back(PlaceOf(shapes[part.shape]));
        pieceSpaces.push_back(std::move(space));
    }
    return true;
}

bool BurrToolsReader::CheckColours() {
    // BurrTools ignores colours unless the puzzle defines some; then a coloured piece voxel may
    // only go on a result voxel of no colour or of a colour the problem pairs it with.
    if (colourCount == 0) {
        return true;
    }
    std::set<int> resultColours;
    for (const LayerCell& cell : resultLayer.cells) {
        if (cell.colour != 0) {
            resultColours.insert(cell.colour);
        }
    }
    for (std::size_t p = 0; p < pieceSpaces.size(); ++p) {
        for (const Voxel& voxel : pieceSpaces[p].cells) {
            if (voxel.colour == 0) {
                continue;
            }
            for (const int resultColour : resultColours) {
                if (allowedColours.count({voxel.colour, resultColour}) == 0) {
                    return Fail(shapes[parts[p].shape],
                                "piece " + ShapeLabel(parts[p].shape, pieceSpaces[p].name) +
                                    " has colour " + std::to_string(voxel.colour) +
                                    ", which may not go on colour " + std::to_string(resultColour) +
                                    " of the result; colour constraints cannot be read");
                }
            }
        }
    }
    return true;
}

bool BurrToolsReader::SettleVariableCells() {
    int filled = 0;
    int variable = 0;
    for (const LayerCell& cell : resultLayer.cells) {
        (cell.state == VoxelState::Variable ? variable : filled) += 1;
    }
    if (variable == 0) {
        return true;
    }
    // Variable voxels may stay empty in BurrTools. They are cells to fill exactly when no choice
    // of copies covers fewer cells than all of them: then every solution fills them as well.
    const int smaller = SmallestCoverableArea(puzzle.pieces, filled, filled + variable - 1);
    if (smaller >= 0) {
        return Fail(shapes[resultShape],
                    "the result shape has " + std::to_string(variable) +
                        " variable voxels ('+'), and the pieces can cover " +
                        std::to_string(smaller) + " of its " + std::to_string(filled + variable) +
                        " cells, leaving some empty; cells that may stay empty cannot be read");
    }
    return true;
}

puzzle_file::ReadResult BurrToolsReader::Read(const pugi::xml_node& root) {
    if (!CheckPuzzle(root)) {
        return failure;
    }
    std::vector<pugi::xml_node> problems;
    for (const pugi::xml_node problem : root.child("problems").children("problem")) {
        problems.push_back(problem);
    }
    if (problems.empty()) {
        return ImportFailure(file, PlaceOf(root), "the puzzle has no problem to solve");
    }
    if (options.problem < 1 || options.problem > static_cast<int>(problems.size())) {
        return ImportFailure(file, {},
                             "there is no problem " + std::to_string(options.problem) +
                                 ": the file has " + std::to_string(problems.size()) +
                                 (problems.size() == 1 ? " problem" : " problems"));
    }
    const pugi::xml_node problem = problems[options.problem - 1];
    puzzle.title = Printable(problem.attribute("name").value());
    if (!ReadParts(problem) || !ReadColourPairs(problem) || !ReadBoard(problem) || !ReadPieces() ||
        !CheckColours() || !SettleVariableCells()) {
        return failure;
    }
    packing::BoardSpec& board = puzzle.board;
    board.rows = resultLayer.rows;
    board.cols = resultLayer.cols;
    board.cells.assign(static_cast<std::size_t>(board.rows) * board.cols,
                       packing::BoardCell::Outside);
    for (const LayerCell& cell : resultLayer.cells) {
        board.cells[static_cast<std::size_t>(cell.row) * board.cols + cell.col] =
            packing::BoardCell::Fill;
    }
    return FinishImport(std::move(puzzle), places, file);
}

} // namespace

puzzle_file::ReadResult ImportBurrTools(std::string_view bytes, const std::string& fileName,
                                        const BurrToolsOptions& options) {
    std::string inflated;
    std::string_view xml = bytes;
    if (IsGzip(bytes)) {
        Inflated unpacked = InflateGzip(bytes, MaxBurrToolsXmlBytes);
        if (!unpacked.ok) {
            return ImportFailure(fileName, {}, unpacked.error);
        }
        inflated = std::move(unpacked.data);
        xml = inflated;
    } else if (bytes.size() > MaxBurrToolsXmlBytes) {
        return ImportFailure(fileName, {}, "the XML is larger than 64 MiB; refused");
    }
    // Every element starts with '<' and every attribute has an '=': together an upper bound.
    const auto markup = static_cast<std::size_t>(std::count(xml.begin(), xml.end(), '<') +
                                                 std::count(xml.begin(), xml.end(), '='));
    if (markup > MaxBurrToolsMarkup) {
        return ImportFailure(fileName, {},
                             "the XML holds more than " + std::to_string(MaxBurrToolsMarkup) +
                                 " elements and attributes, more than any puzzle needs; refused");
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        return ImportFailure(fileName, PlaceOfOffset(xml, static_cast<std::size_t>(parsed.offset)),
                             std::string("the XML is not well formed: ") + parsed.description());
    }
    return BurrToolsReader(xml, fileName, options).Read(document.document_element());
}

} // namespace fondix::importers
