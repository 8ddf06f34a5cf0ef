#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fondix::about {

// The version data of the executable: a list of translations (language and code page) and, for
// each, named strings. Values are read by query path, as with the version resources of other
// systems:
//   "\VarFileInfo\Translation"           the translations
//   "\StringFileInfo\<key>\<name>"        a string; key is language and code page as "%04x%04x"
class VersionBlock {
public:
    struct Translation {
        std::uint16_t language;
        std::uint16_t codePage;
    };
    struct StringValue {
        Translation translation;
        QString name;
        QString value;
    };

    VersionBlock(std::vector<Translation> translations, std::vector<StringValue> strings);

    // The block compiled into this program: Japanese (0x0411) in Unicode (code page 1200).
    static const VersionBlock& OfExecutable();

    // The translations, or nothing when the path is not the translation table.
    std::optional<std::vector<Translation>> QueryTranslations(const QString& path) const;
    // The string at a "\StringFileInfo\..." path, or nothing when there is none.
    std::optional<QString> QueryString(const QString& path) const;

    // The key of a translation in string paths: "041104b0".
    static QString TranslationKey(Translation translation);

private:
    std::vector<Translation> Translations;
    std::vector<StringValue> Strings;
};

} // namespace fondix::about
