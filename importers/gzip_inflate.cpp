#include "gzip_inflate.h"

#include <zlib.h>

#include <algorithm>

namespace fondix::importers {

namespace {

constexpr std::size_t ChunkBytes = 64 * 1024;

std::string MebibytesText(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0) {
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

// Owns an inflate stream for gzip members only (window bits 15 + 16).
class GzipStream {
public:
    GzipStream() { ready = inflateInit2(&stream, 15 + 16) == Z_OK; }
    ~GzipStream() {
        if (ready) {
            inflateEnd(&stream);
        }
    }
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    bool ready = false;
    z_stream stream{};
};

} // namespace

bool IsGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

Inflated InflateGzip(std::string_view bytes, std::size_t maxBytes) {
    Inflated result;
    GzipStream gzip;
    if (!gzip.ready) {
        result.error = "zlib could not start inflating";
        return result;
    }
    z_stream& stream = gzip.stream;
    // zlib takes a non-const pointer but only reads the input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    std::size_t inputLeft = bytes.size();
    stream.avail_in = 0;
    while (true) {
        if (stream.avail_in == 0 && inputLeft > 0) {
            const auto take = static_cast<uInt>(std::min<std::size_t>(inputLeft, 1u << 30));
            stream.avail_in = take;
            inputLeft -= take;
        }
        const std::size_t before = result.data.size();
        const std::size_t room = std::min(ChunkBytes, maxBytes + 1 - before);
        result.data.resize(before + room);
        stream.next_out = reinterpret_cast<Bytef*>(result.data.data() + before);
        stream.avail_out = static_cast<uInt>(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        result.data.resize(before + room - stream.avail_out);
        if (result.data.size() > maxBytes) {
            result.data.clear();
            result.data.shrink_to_fit();
            result.error = "the compressed data inflates to more than " + MebibytesText(maxBytes) +
                           ", more than any puzzle needs; refused";
            return result;
        }
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0 && inputLeft == 0) {
                result.ok = true;
                return result;
            }
            // Another gzip member follows; gzip reads on, so do we.
            if (inflateReset(&stream) != Z_OK) {
                result.error = "zlib could not start the next gzip member";
                return result;
            }
            continue;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && inputLeft == 0) {
            // No input left and no output made: the stream needs bytes the file lacks.
            result.error = "the compressed data ends early: the file is cut short";
            return result;
        }
        if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_in == 0)) {
            result.error =
                std::string("the compressed data is damaged (zlib: ") +
                (stream.msg != nullptr ? stream.msg : "error " + std::to_string(status)) + ")";
            return result;
        }
    }
}

} // namespace fondix::importers
