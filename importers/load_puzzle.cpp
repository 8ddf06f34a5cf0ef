#include "load_puzzle.h"

#include "finish_import.h"
#include "polyomino_dlx_import.h"
#include "regular_file.h"

#include <utility>

namespace fondix::importers {

namespace {

// Text holds no NUL byte; any other binary file fails the readers with their own message.
bool LooksBinary(std::string_view bytes) {
    return bytes.find('\0') != std::string_view::npos;
}

puzzle_file::ReadResult ReadAs(PuzzleFormat chosen, std::string_view bytes,
                               const std::string& fileName, const NativeReader& nativeReader,
                               const LoadOptions& options) {
    switch (chosen) {
    case PuzzleFormat::BurrTools:
        return ImportBurrTools(bytes, fileName, options.burrTools);
    case PuzzleFormat::PolyominoDlx:
        return ImportPolyominoDlx(bytes, fileName);
    case PuzzleFormat::Native:
        break;
    }
    if (!nativeReader) {
        return ImportFailure(fileName, {}, "this program cannot read Fondix puzzle files");
    }
    return nativeReader(bytes, fileName);
}

std::string PlaceText(const puzzle_file::ReadError& error) {
    if (error.line == 0) {
        return "";
    }
    std::string text = "line " + std::to_string(error.line);
    if (error.column > 0) {
        text += ", column " + std::to_string(error.column);
    }
    return text + ": ";
}

} // namespace

puzzle_file::ReadResult ReadPuzzleBytes(std::string_view bytes, const std::string& fileName,
                                        const NativeReader& nativeReader,
                                        const LoadOptions& options,
                                        std::optional<PuzzleFormat>* format) {
    if (format != nullptr) {
        format->reset();
    }
    std::optional<PuzzleFormat> chosen = FormatByContent(bytes);
    if (!chosen) {
        DlxParse dlx = ParsePolyominoDlx(bytes, fileName);
        if (dlx.puzzle) {
            if (format != nullptr) {
                *format = PuzzleFormat::PolyominoDlx;
            }
            return FinishImport(std::move(*dlx.puzzle), dlx.places, fileName);
        }
        chosen = FormatByExtension(fileName);
        if (!chosen) {
            if (LooksBinary(bytes)) {
                return ImportFailure(fileName, {},
                                     "this is not a puzzle file: it is neither text nor a "
                                     "gzip-compressed BurrTools file");
            }
            return ImportFailure(
                fileName, {},
                "the format is not recognised: not BurrTools XML, no 'fondix-puzzle' line, and "
                "not POLYOMINO-DLX input either (" +
                    PlaceText(dlx.error) + dlx.error.message + ")");
        }
    }
    if (format != nullptr) {
        *format = *chosen;
    }
    return ReadAs(*chosen, bytes, fileName, nativeReader, options);
}

puzzle_file::ReadResult LoadPuzzle(const std::string& path, const NativeReader& nativeReader,
                                   const LoadOptions& options,
                                   std::optional<PuzzleFormat>* format) {
    puzzle_file::FileBytes file = puzzle_file::ReadRegularFile(path, MaxPuzzleFileBytes);
    if (!file.ok) {
        if (format != nullptr) {
            format->reset();
        }
        return ImportFailure(path, {}, std::move(file.error));
    }
    return ReadPuzzleBytes(file.bytes, path, nativeReader, options, format);
}

} // namespace fondix::importers
