#pragma once

#include "dialog_template.h"
#include "string_table.h"

#include <QCursor>
#include <QIcon>
#include <QString>

#include <memory>
#include <optional>

namespace fondix::platform {

// The place from which every dialog template, string, icon and cursor is loaded by number: the
// executable's own resources or a language pack with the same files under another root.
//
// Files under the root:
//   strings.txt                string table (see StringTable)
//   dialog-<id>.txt            dialog template (see ParseDialogTemplate)
//   icon-<id>-<size>.png       one image of an icon per size (16, 32, 48)
//   cursor-<id>.txt            monochrome cursor (see CursorArt)
class CResourceSource {
public:
    // The root of the resources built into the executable.
    static constexpr const char* BuiltInRoot = ":/fondix/ja";

    explicit CResourceSource(QString root);

    // The source in force; the built-in resources until SetCurrent chooses another.
    static const CResourceSource& Current();
    static void SetCurrent(const CResourceSource& source);

    // Registers a binary resource pack (.rcc) so that its files appear under mapRoot (for
    // example "/fondix/enu"), and gives the source for that root; nothing when the pack does
    // not load. The pack stays registered until the process ends.
    static std::optional<CResourceSource> OpenPack(const QString& rccPath, const QString& mapRoot);

    const QString& Root() const { return RootPath; }

    // String id into text; false, with text unchanged, when the source has no such string.
    bool LoadString(int id, QString& text) const;
    // String id, or an empty text when there is none.
    QString String(int id) const;

    std::optional<DialogTemplate> LoadDialogTemplate(int id, QString* error = nullptr) const;
    // An icon with every size found; a null icon when there is none.
    QIcon LoadIcon(int id) const;
    // The cursor, or nothing when the source has none.
    std::optional<QCursor> LoadCursor(int id) const;

private:
    QString FilePath(const QString& name) const;
    const StringTable& Strings() const;

    QString RootPath;
    // Read on first use and shared by copies of this source.
    std::shared_ptr<std::optional<StringTable>> StringCache;
};

// Shorthand for CResourceSource::Current().String(id).
QString LoadResourceString(int id);

} // namespace fondix::platform
