/*
 * Walks the directory tree inside a binary resource file and refuses the file at the first offset
 * that leads outside its bytes. Reader supplies the bounds check and the big-endian reads, Layout
 * carries the section offsets from the header, and two helpers check an entry's name and a file's
 * data. The reads check nothing themselves, so a range must have passed Holds, or lie within one
 * that did, before it is read. The walk starts at entry 0 and takes entries from a stack until
 * none is pending.
 */
#include "rcc_layout.h"

#include <cstdint>
#include <vector>

namespace fondix::language {

namespace {

// Entry flags of the format.
constexpr std::uint16_t FlagCompressed = 0x01;
constexpr std::uint16_t FlagDirectory = 0x02;
constexpr std::uint16_t FlagCompressedZstd = 0x04;

class Reader {
public:
    explicit Reader(QByteArrayView data) : Data(data) {}

    // True when count bytes from offset lie inside the data.
    bool Holds(std::uint64_t offset, std::uint64_t count) const {
        const auto size = static_cast<std::uint64_t>(Data.size());
        // Subtracting from size avoids a sum that could overflow: with 100 bytes, offset 96 and
        // count 4 pass, while count 5 fails.
        return offset <= size && count <= size - offset;
    }
    std::uint32_t U32(std::uint64_t at) const {
        return (Byte(at) << 24) | (Byte(at + 1) << 16) | (Byte(at + 2) << 8) | Byte(at + 3);
    }
    std::uint16_t U16(std::uint64_t at) const {
        return static_cast<std::uint16_t>((Byte(at) << 8) | Byte(at + 1));
    }

private:
    std::uint32_t Byte(std::uint64_t at) const {
        // char may be signed; without the cast to uint8_t, 0xFF would widen to 0xFFFFFFFF and
        // spoil the other bytes of the number.
        return static_cast<std::uint8_t>(Data[static_cast<qsizetype>(at)]);
    }
    QByteArrayView Data;
};

struct Layout {
    std::uint32_t version;
    std::uint64_t tree;
    std::uint64_t payload;
    std::uint64_t names;
    std::uint64_t entrySize;
};

bool NameIsInside(const Reader& in, const Layout& layout, std::uint32_t nameOffset) {
    // Both parts come from 32-bit fields, so the 64-bit sum cannot wrap.
    const std::uint64_t at = layout.names + nameOffset;
    if (!in.Holds(at, 6)) { // length (16 bits), hash (32 bits)
        return false;
    }
    return in.Holds(at + 6, std::uint64_t{in.U16(at)} * 2); // UTF-16 characters
}

bool FileDataIsInside(const Reader& in, const Layout& layout, std::uint32_t dataOffset) {
    const std::uint64_t at = layout.payload + dataOffset;
    return in.Holds(at, 4) && in.Holds(at + 4, in.U32(at));
}

} // namespace

bool IsSoundResourceFile(QByteArrayView data) {
    const Reader in(data);
    if (!in.Holds(0, 20) || data.first(4) != QByteArrayView("qres")) {
        return false;
    }
    Layout layout{in.U32(4), in.U32(8), in.U32(12), in.U32(16), 0};
    if (layout.version < 1 || layout.version > 3) {
        return false;
    }
    if (layout.version == 3 && (!in.Holds(20, 4) || in.U32(20) != 0)) {
        return false; // the file asks for a compression feature
    }
    // Each entry: name offset (32), flags (16), then two 32-bit fields or 16+16+32; version 2
    // and later add a 64-bit modification time.
    layout.entrySize = layout.version >= 2 ? 22 : 14;
    // This also ensures that the subtraction below cannot wrap and that entryCount is at least 1,
    // so queued[0] exists.
    if (!in.Holds(layout.tree, layout.entrySize) ||
        (in.U16(layout.tree + 4) & FlagDirectory) == 0) {
        return false; // no root directory
    }
    // An upper limit, counting the whole entries that fit between the tree and the end of the
    // data: 100 bytes at 22 each give 4. An index below it can be read without another check.
    const std::uint64_t entryCount =
        (static_cast<std::uint64_t>(data.size()) - layout.tree) / layout.entrySize;

    // Each entry is queued at most once, so a damaged file cannot make the walk long.
    std::vector<bool> queued(entryCount, false);
    std::vector<std::uint64_t> pending{0}; // the root
    // Marked in advance, so a directory that lists the root as its child is refused.
    queued[0] = true;
    while (!pending.empty()) {
        const std::uint64_t at = layout.tree + pending.back() * layout.entrySize;
        pending.pop_back();
        const std::uint16_t flags = in.U16(at + 4);
        if ((flags & (FlagCompressed | FlagCompressedZstd)) != 0 ||
            !NameIsInside(in, layout, in.U32(at))) {
            return false;
        }
        if ((flags & FlagDirectory) != 0) {
            const std::uint64_t childCount = in.U32(at + 6);
            const std::uint64_t firstChild = in.U32(at + 10);
            // With 10 entries, first child 8 and count 2 pass, but count 3 fails; first child 10
            // passes only for an empty directory.
            if (firstChild > entryCount || childCount > entryCount - firstChild) {
                return false;
            }
            for (std::uint64_t child = firstChild; child < firstChild + childCount; ++child) {
                if (queued[child]) {
                    return false;
                }
                queued[child] = true;
                pending.push_back(child);
            }
        } else if (!FileDataIsInside(in, layout, in.U32(at + 10))) {
            return false;
        }
    }
    return true;
}

} // namespace fondix::language
