/*
 * Measures the texts of labels and check boxes and stretches the rectangles of those too narrow,
 * to the right only. NeededTextWidth gives the wanted width, and WidenClippedTexts limits it by
 * the neighbours, the surrounding frames and the client area. Only the rectangles in the list
 * change; the widgets are not moved here.
 */
#include "text_fitting.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace fondix::platform {

namespace {

bool IsContainer(ControlKind kind) {
    return kind == ControlKind::GroupBox || kind == ControlKind::EtchedFrame;
}

// A label counts as one line while it is lower than two: with a line spacing of 16 and no frame,
// 31 pixels is one line and 32 is not.
bool IsOneLine(const QLabel* label) {
    const QFontMetrics metrics(label->font());
    return !label->text().contains(u'\n') &&
           label->height() < 2 * metrics.lineSpacing() + 2 * label->frameWidth();
}

} // namespace

int NeededTextWidth(const QWidget* widget) {
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        return box->text().isEmpty() ? 0 : box->sizeHint().width();
    }
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (label == nullptr || label->text().isEmpty() || !IsOneLine(label)) {
        return 0;
    }
    const QFontMetrics metrics(label->font());
    int indent = label->indent();
    // A negative indent selects QLabel's own default, half the width of an "x" when there is a
    // frame.
    if (indent < 0) {
        indent = label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2 : 0;
    }
    return metrics.horizontalAdvance(label->text()) + 2 * label->frameWidth() +
           2 * label->margin() + indent;
}

void WidenClippedTexts(std::vector<PlacedControl>& controls, int clientWidth) {
    // Rectangles widened earlier in the list already count at their new size for the later ones.
    for (PlacedControl& placed : controls) {
        const ControlKind kind = placed.control->kind;
        if (kind != ControlKind::Text && kind != ControlKind::CheckBox) {
            continue;
        }
        const int needed = NeededTextWidth(placed.widget);
        if (needed <= placed.rect.Width()) {
            continue;
        }
        int limit = clientWidth;
        for (const PlacedControl& other : controls) {
            if (&other == &placed) {
                continue;
            }
            const bool beside =
                other.rect.top < placed.rect.bottom && placed.rect.top < other.rect.bottom;
            if (IsContainer(other.control->kind) && other.rect.Contains(placed.rect)) {
                limit = std::min(limit, other.rect.right);
            } else if (beside && other.rect.left >= placed.rect.right) {
                limit = std::min(limit, other.rect.left);
            }
        }
        // With left 10, right 60, 90 needed and a neighbour at 80, right becomes min(100, 80) =
        // 80. The outer max keeps a control from shrinking when the limit lies left of its present
        // edge.
        placed.rect.right = std::max(placed.rect.right, std::min(placed.rect.left + needed, limit));
    }
}

} // namespace fondix::platform
