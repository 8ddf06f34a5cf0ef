/*
 * Loads resources by number: each loader builds a file name from the id, puts it under the root
 * and parses or wraps what it finds there. A missing file is an ordinary result, reported as an
 * empty value. One source, replaced through SetCurrent, serves the whole program, and
 * LoadResourceString reads from it. Only the string table is kept after reading; templates, icons
 * and cursors are looked up again at each call.
 */
#include "resource_source.h"

#include "cursor_art.h"

#include <QFile>
#include <QResource>

#include <utility>

namespace fondix::platform {

namespace {

std::optional<QString> ReadTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

CResourceSource& CurrentSource() {
    static CResourceSource source{QString::fromLatin1(CResourceSource::BuiltInRoot)};
    return source;
}

} // namespace

// The cache cell exists from the start, still empty, so copies made before the first string is
// read share the later result as well.
CResourceSource::CResourceSource(QString root)
    : RootPath(std::move(root)), StringCache(std::make_shared<std::optional<StringTable>>()) {}

const CResourceSource& CResourceSource::Current() {
    return CurrentSource();
}

// Assigns into the one static object, so a reference obtained earlier from Current() shows the new
// source from here on.
void CResourceSource::SetCurrent(const CResourceSource& source) {
    CurrentSource() = source;
}

std::optional<CResourceSource> CResourceSource::OpenPack(const QString& rccPath,
                                                         const QString& mapRoot) {
    // The path is checked first, so a mapRoot without its leading slash registers nothing. With
    // "/fondix/enu" the source's root becomes ":/fondix/enu".
    if (!mapRoot.startsWith(u'/') || !QResource::registerResource(rccPath, mapRoot)) {
        return std::nullopt;
    }
    return CResourceSource(u':' + mapRoot);
}

QString CResourceSource::FilePath(const QString& name) const {
    return RootPath + u'/' + name;
}

const StringTable& CResourceSource::Strings() const {
    std::optional<StringTable>& cache = *StringCache;
    if (!cache) {
        const std::optional<QString> text = ReadTextFile(FilePath(QStringLiteral("strings.txt")));
        // A missing file is cached as an empty table, so it is not tried again at every lookup.
        cache = text ? StringTable::Parse(*text) : StringTable();
    }
    return *cache;
}

bool CResourceSource::LoadString(int id, QString& text) const {
    return Strings().Find(id, text);
}

QString CResourceSource::String(int id) const {
    QString text;
    LoadString(id, text);
    return text;
}

std::optional<DialogTemplate> CResourceSource::LoadDialogTemplate(int id, QString* error) const {
    const QString path = FilePath(QStringLiteral("dialog-%1.txt").arg(id));
    const std::optional<QString> text = ReadTextFile(path);
    if (!text) {
        if (error) {
            *error = path + QStringLiteral(": not found");
        }
        return std::nullopt;
    }
    std::optional<DialogTemplate> dialog = ParseDialogTemplate(*text, error);
    // The number inside the file must agree with the one in its name, or a wrongly copied file
    // would open as another dialog.
    if (dialog && dialog->id != id) {
        if (error) {
            *error = path + QStringLiteral(": holds dialog %1").arg(dialog->id);
        }
        return std::nullopt;
    }
    // Puts the path in front of the parser's own message.
    if (!dialog && error) {
        *error = path + QStringLiteral(": ") + *error;
    }
    return dialog;
}

QIcon CResourceSource::LoadIcon(int id) const {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        const QString path = FilePath(QStringLiteral("icon-%1-%2.png").arg(id).arg(size));
        // Tested first so that the icon stays null when no size exists, which is how callers
        // recognise a missing icon.
        if (QFile::exists(path)) {
            icon.addFile(path, QSize(size, size));
        }
    }
    return icon;
}

std::optional<QCursor> CResourceSource::LoadCursor(int id) const {
    const std::optional<QString> text =
        ReadTextFile(FilePath(QStringLiteral("cursor-%1.txt").arg(id)));
    if (!text) {
        return std::nullopt;
    }
    const std::optional<CursorArt> art = CursorArt::Parse(*text);
    if (!art) {
        return std::nullopt;
    }
    return art->ToCursor();
}

QString LoadResourceString(int id) {
    return CResourceSource::Current().String(id);
}

} // namespace fondix::platform
