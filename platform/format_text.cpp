/*
 * Walks the format once, copying plain text and replacing each directive with the next argument.
 * ArgText turns the argument into text by its real type, so the directive's letter affects only
 * the padding.
 */
#include "format_text.h"

#include <vector>

namespace fondix::platform {

namespace {

// Without std::get, which could throw: the texts are formatted inside event handlers.
QString ArgText(const FormatArg& arg) {
    if (const int* number = std::get_if<int>(&arg)) {
        return QString::number(*number);
    }
    const QString* text = std::get_if<QString>(&arg);
    return text != nullptr ? *text : QString();
}

} // namespace

QString FormatText(const QString& format, std::initializer_list<FormatArg> args) {
    const std::vector<FormatArg> values(args);
    std::size_t next = 0;
    QString out;
    out.reserve(format.size() + 16);
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        // Directive: '%' ['0'] [width] ('d' | 's' | '%').
        qsizetype j = i + 1;
        bool zeroPad = false;
        if (j < n && format[j] == u'0') {
            zeroPad = true;
            ++j;
        }
        int width = 0;
        // The bound keeps width below 1000, so it cannot overflow. "%1234d" stops at 123 and is
        // copied unchanged.
        while (j < n && format[j].isDigit() && width < 100) {
            width = width * 10 + format[j].digitValue();
            ++j;
        }
        if (j >= n || (format[j] != u'd' && format[j] != u's' && format[j] != u'%')) {
            out += format.mid(i, j - i); // not a directive of ours: keep the text
            i = j - 1;
            continue;
        }
        if (format[j] == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        const QString text = next < values.size() ? ArgText(values[next]) : QString();
        // Counts on past the last argument, so later directives also give nothing; %% takes no
        // argument.
        ++next;
        const bool padNumber = zeroPad && format[j] == u'd' && text.size() < width;
        if (padNumber && text.startsWith(u'-')) {
            // The sign goes before the zeros: -5 with %03d becomes "-" and "5" padded to two
            // digits, "-05". Text longer than width is never cut.
            out += u'-' + text.mid(1).rightJustified(width - 1, u'0');
        } else {
            out += text.rightJustified(width, padNumber ? u'0' : u' ');
        }
        i = j;
    }
    return out;
}

} // namespace fondix::platform
