#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Calls show(), which runs a modal message box; as soon as the box is up, look(box) sees it, and
// the box is closed with its escape button. For looking at the real boxes, which tests otherwise
// answer through a hook without showing them.
inline void LookAtModalBox(const std::function<void()>& show,
                           const std::function<void(QMessageBox&)>& look) {
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        watch.stop();
        look(*box);
        box->reject();
    });
    watch.start(0);
    show();
}
