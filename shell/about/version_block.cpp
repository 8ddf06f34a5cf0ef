#include "version_block.h"

#include "version_info.h"

#include <utility>

namespace fondix::about {

namespace {

constexpr std::uint16_t LanguageJapanese = 0x0411;
constexpr std::uint16_t CodePageUnicode = 1200;

} // namespace

VersionBlock::VersionBlock(std::vector<Translation> translations, std::vector<StringValue> strings)
    : Translations(std::move(translations)), Strings(std::move(strings)) {}

const VersionBlock& VersionBlock::OfExecutable() {
    static const VersionBlock block = [] {
        const Translation japanese{LanguageJapanese, CodePageUnicode};
        const auto value = [&](const char* name, const char* text) {
            return StringValue{japanese, QString::fromLatin1(name), QString::fromUtf8(text)};
        };
        return VersionBlock({japanese}, {
                                            value("CompanyName", version_info::CompanyName),
                                            value("ProductName", version_info::ProductName),
                                            value("ProductVersion", version_info::ProductVersion),
                                            value("LegalCopyright", version_info::LegalCopyright),
                                        });
    }();
    return block;
}

std::optional<std::vector<VersionBlock::Translation>>
VersionBlock::QueryTranslations(const QString& path) const {
    if (path.compare(u"\\VarFileInfo\\Translation", Qt::CaseInsensitive) != 0 ||
        Translations.empty()) {
        return std::nullopt;
    }
    return Translations;
}

std::optional<QString> VersionBlock::QueryString(const QString& path) const {
    for (const StringValue& entry : Strings) {
        const QString entryPath = QStringLiteral("\\StringFileInfo\\%1\\%2")
                                      .arg(TranslationKey(entry.translation), entry.name);
        if (path.compare(entryPath, Qt::CaseInsensitive) == 0) {
            return entry.value;
        }
    }
    return std::nullopt;
}

QString VersionBlock::TranslationKey(Translation translation) {
    const std::uint32_t key = (std::uint32_t{translation.language} << 16) | translation.codePage;
    return QStringLiteral("%1").arg(key, 8, 16, QLatin1Char('0'));
}

} // namespace fondix::about
