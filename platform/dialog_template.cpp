/*
 * Reads the line-based text form of a dialog into a DialogTemplate. ParseDialogTemplate goes
 * through the source line by line, SplitWords breaks each line into words, and the first word
 * decides how the others are read. A line that does not fit ends the parse with no template, only
 * a message naming the line. The keywords may come in any order; a repeated setting replaces the
 * earlier one, while controls add up in the order written.
 */
#include "dialog_template.h"

#include "string_table.h"

#include <array>
#include <utility>

namespace fondix::platform {

namespace {

struct Keyword {
    const char16_t* name;
    unsigned value;
};

// Deduction turns each literal into a pointer, so the pairs share one type although the words
// differ in length; the array's own deduction needs that.
constexpr std::array ControlKinds{
    std::pair{u"groupbox", ControlKind::GroupBox},
    std::pair{u"text", ControlKind::Text},
    std::pair{u"frame", ControlKind::Frame},
    std::pair{u"etchedframe", ControlKind::EtchedFrame},
    std::pair{u"etchedline", ControlKind::EtchedLine},
    std::pair{u"icon", ControlKind::Icon},
    std::pair{u"combo", ControlKind::ComboList},
    std::pair{u"checkbox", ControlKind::CheckBox},
    std::pair{u"button", ControlKind::Button},
    std::pair{u"defbutton", ControlKind::DefButton},
};

constexpr std::array<Keyword, 7> ControlStyles{{
    {u"group", StyleGroup},
    {u"tabstop", StyleTabStop},
    {u"vscroll", StyleVScroll},
    {u"center", StyleCenter},
    {u"vcenter", StyleVCenter},
    {u"sunken", StyleSunken},
    {u"notify", StyleNotify},
}};

constexpr std::array<Keyword, 7> DialogStyles{{
    {u"popup", DialogPopup},
    {u"visible", DialogVisible},
    {u"caption", DialogCaption},
    {u"sysmenu", DialogSysMenu},
    {u"modalframe", DialogModalFrame},
    {u"shellfont", DialogShellFont},
    {u"appwindow", DialogAppWindow},
}};

// Splits a line into words; a word in double quotes may hold blanks and backslash escapes.
// Gives false on an unterminated quote.
bool SplitWords(QStringView line, std::vector<QString>& words) {
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace()) {
            ++i;
        }
        // A # starts a comment only where a word would begin: in a#b it belongs to the word, and
        // between quotes it is plain text.
        if (i == n || line[i] == u'#') {
            break;
        }
        if (line[i] == u'"') {
            qsizetype j = i + 1;
            while (j < n && line[j] != u'"') {
                // A backslash takes the next character along, so in "a\"b" the middle quote does
                // not end the word. A backslash at the end of the line carries j past n, which
                // counts as unterminated.
                j += line[j] == u'\\' ? 2 : 1;
            }
            if (j >= n) {
                return false;
            }
            // Empty quotes still add a word. A control without text needs them, because
            // ParseControl counts nine words.
            words.push_back(UnescapeResourceText(line.mid(i + 1, j - i - 1)));
            i = j + 1;
        } else {
            qsizetype j = i;
            while (j < n && !line[j].isSpace()) {
                ++j;
            }
            words.push_back(line.mid(i, j - i).toString());
            i = j;
        }
    }
    return true;
}

// Writes value even on failure, when toInt gives 0; callers must go by the result.
bool ParseInt(const QString& word, int& value) {
    bool ok = false;
    value = word.toInt(&ok);
    return ok;
}

// Joins comma-separated words into bits: group,tabstop gives 1 | 2 = 3. A lone - means no flags,
// as the column cannot be left out. An unknown word fails, and so does the empty one in
// group,,tabstop; flags may then be partly set.
template <std::size_t N>
bool ParseFlags(const QString& word, const std::array<Keyword, N>& keywords, unsigned& flags) {
    flags = 0;
    if (word == u"-") {
        return true;
    }
    for (QStringView name : QStringView(word).split(u',')) {
        bool known = false;
        for (const Keyword& k : keywords) {
            if (name == QStringView(k.name)) {
                flags |= k.value;
                known = true;
            }
        }
        if (!known) {
            return false;
        }
    }
    return true;
}

bool ParseControl(const std::vector<QString>& w, ControlTemplate& control) {
    // control <kind> <id> <x> <y> <width> <height> <styles> "<text>"
    if (w.size() != 9) {
        return false;
    }
    bool kindKnown = false;
    for (const auto& [name, kind] : ControlKinds) {
        if (w[1] == QStringView(name)) {
            control.kind = kind;
            kindKnown = true;
        }
    }
    int x = 0, y = 0, width = 0, height = 0;
    // The id may be negative, position and size may not. A width or height of 0 passes here,
    // unlike in the dialog's own size line.
    if (!kindKnown || !ParseInt(w[2], control.id) || !ParseInt(w[3], x) || !ParseInt(w[4], y) ||
        !ParseInt(w[5], width) || !ParseInt(w[6], height) || x < 0 || y < 0 || width < 0 ||
        height < 0 || !ParseFlags(w[7], ControlStyles, control.styles)) {
        return false;
    }
    control.rect = QRect(x, y, width, height);
    control.text = w[8];
    return true;
}

} // namespace

// The parser does not reject repeated ids; the first control in template order is found.
const ControlTemplate* DialogTemplate::FindControl(int controlId) const {
    for (const ControlTemplate& c : controls) {
        if (c.id == controlId) {
            return &c;
        }
    }
    return nullptr;
}

std::optional<DialogTemplate> ParseDialogTemplate(QStringView source, QString* error) {
    DialogTemplate dialog;
    bool haveId = false, haveSize = false, haveFont = false;
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message names the line being read at the time of
    // the call.
    const auto fail = [&](const char* what) -> std::optional<DialogTemplate> {
        if (error) {
            *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(QLatin1String(what));
        }
        return std::nullopt;
    };
    // Blank and comment lines are counted too, so the numbers agree with a text editor. A carriage
    // return before the line feed is skipped as white space by SplitWords.
    for (QStringView line : source.split(u'\n')) {
        ++lineNumber;
        std::vector<QString> w;
        if (!SplitWords(line, w)) {
            return fail("unterminated quoted text");
        }
        if (w.empty()) {
            continue;
        }
        const QString& key = w[0];
        if (key == u"dialog") {
            if (w.size() != 2 || !ParseInt(w[1], dialog.id)) {
                return fail("expected: dialog <id>");
            }
            haveId = true;
        } else if (key == u"caption") {
            if (w.size() != 2) {
                return fail("expected: caption \"<text>\"");
            }
            dialog.caption = w[1];
        } else if (key == u"size") {
            int width = 0, height = 0;
            if (w.size() != 3 || !ParseInt(w[1], width) || !ParseInt(w[2], height) || width <= 0 ||
                height <= 0) {
                return fail("expected: size <width> <height>");
            }
            dialog.size = QSize(width, height);
            haveSize = true;
        } else if (key == u"font") {
            if (w.size() != 3 || !ParseInt(w[1], dialog.pointSize) || dialog.pointSize <= 0) {
                return fail("expected: font <points> \"<face>\"");
            }
            dialog.faceName = w[2];
            haveFont = true;
        } else if (key == u"style") {
            if (w.size() != 2 || !ParseFlags(w[1], DialogStyles, dialog.styles)) {
                return fail("expected: style <word>,<word>... of the known dialog styles");
            }
        } else if (key == u"control") {
            ControlTemplate control;
            if (!ParseControl(w, control)) {
                return fail("expected: control <kind> <id> <x> <y> <width> <height> <styles> "
                            "\"<text>\"");
            }
            dialog.controls.push_back(std::move(control));
        } else {
            return fail("unknown keyword");
        }
    }
    // Caption, style and controls may be missing, which leaves an empty title, no flags or an
    // empty dialog. The message for this check carries the number of the last line.
    if (!haveId || !haveSize || !haveFont) {
        return fail("dialog, size and font are required");
    }
    return dialog;
}

} // namespace fondix::platform
