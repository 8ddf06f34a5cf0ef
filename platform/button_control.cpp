/*
 * Reads and sets a dialog control's check state through its Qt widget, translating between Qt's
 * states and the BST_ values; a widget that is no QCheckBox reads as unchecked and ignores
 * changes.
 */
#include "button_control.h"

#include "framework_ids.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace fondix::platform {

int CButton::GetCheck() const {
    const auto* box = qobject_cast<const QCheckBox*>(Widget());
    if (box == nullptr) {
        return BST_UNCHECKED;
    }
    switch (box->checkState()) {
    case Qt::Checked:
        return BST_CHECKED;
    case Qt::PartiallyChecked:
        return BST_INDETERMINATE;
    default:
        return BST_UNCHECKED;
    }
}

void CButton::SetCheck(int state) {
    auto* box = qobject_cast<QCheckBox*>(Widget());
    if (box == nullptr) {
        return;
    }
    const QSignalBlocker quiet(box);
    if (state == BST_UNCHECKED) {
        box->setCheckState(Qt::Unchecked);
    } else if (state == BST_INDETERMINATE && box->isTristate()) {
        // QCheckBox turns three-state when given PartiallyChecked, so a two-state box takes the
        // branch below.
        box->setCheckState(Qt::PartiallyChecked);
    } else {
        box->setCheckState(Qt::Checked);
    }
}

} // namespace fondix::platform
