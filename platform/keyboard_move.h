#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace fondix::platform {

// The Move item of the system menu: moves a top-level window with the keyboard until the user
// is done. Each arrow key moves it by Step pixels; Enter or a mouse click keeps the place,
// Escape puts the window back where it was. Meanwhile no key reaches the window's controls.
// The move also ends when the window is hidden or loses the focus of the desktop.
class KeyboardMove : public QObject {
public:
    static constexpr int Step = 8;

    // Starts a move of window; nothing when one is going on already. True when it started.
    static bool Start(QWidget* window);
    // The move going on, or null.
    static KeyboardMove* Active();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardMove(QWidget* window);
    ~KeyboardMove() override;
    bool Concerns(QObject* watched) const;
    void Finish(bool keep);

    QPointer<QWidget> Window;
    QPoint Origin;
};

} // namespace fondix::platform
