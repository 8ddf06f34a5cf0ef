/*
 * Turns the text of a string file into a table from id to text, resolving escapes once while
 * parsing so that lookups return finished strings. Damaged lines are dropped one by one without an
 * error.
 */
#include "string_table.h"

namespace fondix::platform {

QString UnescapeResourceText(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[i + 1];
        if (next == u'n') {
            out += u'\n';
        } else if (next == u't') {
            out += u'\t';
        } else if (next == u'\\') {
            out += u'\\';
        } else if (next == u'"') {
            out += u'"';
        } else {
            // Only the backslash is copied, without the extra step over the next character, which
            // the next round handles: "\q" stays "\q".
            out += text[i]; // an unknown escape stays as written
            continue;
        }
        ++i;
    }
    return out;
}

StringTable StringTable::Parse(QStringView source) {
    StringTable table;
    for (QStringView line : source.split(u'\n')) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        // Covers both a missing tab (-1) and an empty id (0).
        if (tab <= 0) {
            continue;
        }
        bool ok = false;
        const int id = line.left(tab).trimmed().toInt(&ok);
        if (!ok || id <= 0 || table.Strings.contains(id)) {
            continue;
        }
        table.Strings.insert(id, UnescapeResourceText(line.mid(tab + 1)));
    }
    return table;
}

bool StringTable::Find(int id, QString& text) const {
    const auto it = Strings.constFind(id);
    if (it == Strings.constEnd()) {
        return false;
    }
    text = *it;
    return true;
}

} // namespace fondix::platform
