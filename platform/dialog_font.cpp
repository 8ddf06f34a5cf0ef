/*
 * Turns the face name and point size of a dialog template into a QFont with an ordered list of
 * families to try.
 */
#include "dialog_font.h"

#include <QStringList>

namespace fondix::platform {

namespace {

// Noto Sans CJK comes with the program's dependencies; the rest are fallbacks.
const QStringList& CjkSansFamilies() {
    static const QStringList families{
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Droid Sans Fallback"),
        QStringLiteral("sans-serif"),
    };
    return families;
}

bool IsWindowsDialogFace(const QString& face) {
    static const QStringList faces{
        QStringLiteral("MS Shell Dlg"),  QStringLiteral("MS Shell Dlg 2"),
        QStringLiteral("MS Sans Serif"), QStringLiteral("MS UI Gothic"),
        QStringLiteral("Tahoma"),        QStringLiteral("Segoe UI"),
    };
    // An empty name counts as a Windows face, which keeps it out of the family list.
    return face.isEmpty() || faces.contains(face, Qt::CaseInsensitive);
}

} // namespace

QFont MapDialogFont(const QString& faceName, int pointSize) {
    QFont font;
    QStringList families = CjkSansFamilies();
    if (!IsWindowsDialogFace(faceName)) {
        // Goes first, so the others serve only where the named face is missing or lacks a
        // character.
        families.prepend(faceName);
    }
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    // QFont accepts only sizes above zero; 8 is also DialogTemplate's default.
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    return font;
}

} // namespace fondix::platform
