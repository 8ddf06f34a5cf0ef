#include "link_static.h"

#include "desktop_open.h"
#include "resource_ids.h"
#include "resource_source.h"
#include "sys_colors.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QUrl>

namespace fondix::about {

using platform::CWnd;

CLinkStatic::CLinkStatic()
    : HandCursor(platform::CResourceSource::Current().LoadCursor(res::CursorHand)),
      Background(platform::GetSysColor(platform::SysColor::BtnFace, QApplication::palette())) {}

void CLinkStatic::EnsureLinkLook() {
    QWidget* widget = Widget();
    if (widget == nullptr || UnderlinedFont) {
        return;
    }
    QFont font = widget->font();
    font.setUnderline(true);
    UnderlinedFont = font;
    widget->setFont(font);
    if (HandCursor) {
        widget->setCursor(*HandCursor);
    }
    Invalidate();
}

void CLinkStatic::SetLinkColour(platform::COLORREF colour) {
    Colour = colour;
    Invalidate();
}

bool CLinkStatic::IsInside(const QPoint& point) const {
    return GetClientRect().ToQRect().contains(point);
}

bool CLinkStatic::OnPaint(const QRect&) {
    EnsureLinkLook();
    auto* label = qobject_cast<QLabel*>(Widget());
    if (label == nullptr) {
        return false;
    }
    QPainter painter(label);
    painter.fillRect(label->rect(), Background);
    painter.setPen(platform::ToQColor(Colour));
    painter.setFont(*UnderlinedFont);
    painter.drawText(label->contentsRect(), static_cast<int>(label->alignment()), label->text());
    return true;
}

bool CLinkStatic::OnMouseMove(const QPoint& point) {
    EnsureLinkLook();
    if (!CWnd::AnyWindowHasCapture()) {
        SetLinkColour(HoverColour);
        SetCapture();
    }
    if (!IsInside(point) && !Pressed) {
        SetLinkColour(NormalColour);
        ReleaseCapture();
    }
    return false;
}

bool CLinkStatic::OnLButtonDown(const QPoint&) {
    Pressed = true;
    return false;
}

bool CLinkStatic::OnLButtonUp(const QPoint& point) {
    if (!Pressed) {
        return false;
    }
    ReleaseCapture();
    if (IsInside(point)) {
        QString target = GetWindowText();
        if (!target.contains(u':')) {
            target.prepend(QStringLiteral("mailto:"));
        }
        platform::OpenWithDesktop(QUrl(target)); // a link that cannot open changes nothing
        if (!GetWindowRect().ToQRect().contains(QCursor::pos())) {
            SetLinkColour(NormalColour);
        }
    } else {
        SetLinkColour(NormalColour);
    }
    Pressed = false;
    return false;
}

} // namespace fondix::about
