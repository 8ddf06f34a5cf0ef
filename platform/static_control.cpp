/*
 * Shows an icon through the QLabel behind the control, and supplies such a label when the control
 * creates its own window.
 */
#include "static_control.h"

#include "linked_widget.h"

#include <QLabel>

namespace fondix::platform {

void CStatic::SetIcon(const QIcon& icon) {
    auto* label = qobject_cast<QLabel*>(Widget());
    if (label == nullptr) {
        return;
    }
    if (icon.isNull()) {
        label->clear();
        return;
    }
    label->setAlignment(Qt::AlignCenter);
    // Rendered for the label's size at this moment, so set the size first.
    label->setPixmap(icon.pixmap(label->size()));
}

QWidget* CStatic::CreateWindowWidget(QWidget* parent) {
    return new LinkedWidget<QLabel>(parent);
}

} // namespace fondix::platform
