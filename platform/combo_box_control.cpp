/*
 * Carries out the list operations of a dialog's combo box on its QComboBox, which holds the items
 * and the selection; nothing is cached here. Each method looks the widget up anew and falls back
 * to -1, 0, an empty text or no action when it is no combo box.
 */
#include "combo_box_control.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace fondix::platform {

namespace {

QComboBox* ComboOf(QWidget* widget) {
    return qobject_cast<QComboBox*>(widget);
}

} // namespace

int CComboBox::AddString(const QString& text) {
    QComboBox* combo = ComboOf(Widget());
    if (combo == nullptr) {
        return -1;
    }
    const QSignalBlocker quiet(combo);
    // Taken before the insertion: on an empty list this is -1, and restoring it undoes Qt's
    // selection of item 0.
    const int selection = combo->currentIndex();
    combo->addItem(text);
    combo->setCurrentIndex(selection); // Qt selects the first item added; the list box does not
    return combo->count() - 1;
}

void CComboBox::ResetContent() {
    if (QComboBox* combo = ComboOf(Widget())) {
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
}

int CComboBox::GetCount() const {
    const QComboBox* combo = ComboOf(Widget());
    return combo != nullptr ? combo->count() : 0;
}

int CComboBox::GetCurSel() const {
    const QComboBox* combo = ComboOf(Widget());
    return combo != nullptr ? combo->currentIndex() : -1;
}

int CComboBox::SetCurSel(int index) {
    QComboBox* combo = ComboOf(Widget());
    if (combo == nullptr) {
        return -1;
    }
    const QSignalBlocker quiet(combo);
    // With 3 items, 0 to 2 pass and 3 becomes -1.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    return combo->currentIndex();
}

QString CComboBox::GetLBText(int index) const {
    const QComboBox* combo = ComboOf(Widget());
    return combo != nullptr ? combo->itemText(index) : QString();
}

} // namespace fondix::platform
