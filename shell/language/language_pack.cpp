#include "language_pack.h"

#include "rcc_layout.h"
#include "regular_file_bytes.h"
#include "resource_ids.h"

#include <QResource>

#include <list>
#include <utility>

namespace fondix::language {

namespace {

// A pack is a few kilobytes; anything far larger is not one.
constexpr qint64 MaxPackSize = 16 * 1024 * 1024;

// The bytes of every mapped pack: the resource system reads them in place for the rest of the
// process, so they must never move or go away.
std::list<QByteArray>& MappedPacks() {
    static std::list<QByteArray> packs;
    return packs;
}

QString NextMapRoot() {
    static int count = 0;
    return QStringLiteral("/fondix/pack%1").arg(++count);
}

} // namespace

bool IsCompleteResourceSource(const platform::CResourceSource& source) {
    QString text;
    for (int id = res::FirstString; id <= res::LastString; ++id) {
        if (!source.LoadString(id, text)) {
            return false;
        }
    }
    return source.LoadDialogTemplate(res::DialogAbout) &&
           source.LoadDialogTemplate(res::DialogMain);
}

std::optional<platform::CResourceSource> OpenLanguagePack(const QString& path) {
    // Only a regular file: a FIFO in a pack's place would hold start-up until someone writes.
    std::optional<QByteArray> read = platform::ReadRegularFile(path, MaxPackSize);
    if (!read || !IsSoundResourceFile(*read)) {
        return std::nullopt;
    }
    QByteArray data = std::move(*read);
    std::list<QByteArray>& packs = MappedPacks();
    const auto* bytes =
        reinterpret_cast<const uchar*>(packs.emplace_back(std::move(data)).constData());
    const QString root = NextMapRoot();
    if (!QResource::registerResource(bytes, root)) {
        packs.pop_back();
        return std::nullopt;
    }
    platform::CResourceSource source(u':' + root);
    if (!IsCompleteResourceSource(source)) {
        QResource::unregisterResource(bytes, root);
        packs.pop_back();
        return std::nullopt;
    }
    return source;
}

} // namespace fondix::language
