#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

namespace fondix::platform {

// The string resources of one resource source, by number.
//
// Source format (UTF-8): one string per line, "id<TAB>text". In the text "\n" stands for a line
// break, "\t" for a tab and "\\" for a backslash. Blank lines and lines starting with '#' are
// comments. A line without a tab or without a positive number before it is skipped, and so is a
// second line for an id already read, so a damaged file loses only its damaged lines.
class StringTable {
public:
    static StringTable Parse(QStringView source);

    // The text of string id, or false when there is none; text is left as it was then.
    bool Find(int id, QString& text) const;
    int Count() const { return static_cast<int>(Strings.size()); }

private:
    QHash<int, QString> Strings;
};

// Resolves the escapes of a string resource's text.
QString UnescapeResourceText(QStringView text);

} // namespace fondix::platform
