#pragma once

#include <QFont>
#include <QString>

namespace fondix::platform {

// The font of a dialog template on this system. The Windows dialog faces ("MS Shell Dlg" and
// its relatives) do not exist here; they become a sans-serif face that holds the Japanese and
// Chinese characters, so every language's texts render with the same metrics. Other faces are
// asked for by name, with the same face as the fallback.
QFont MapDialogFont(const QString& faceName, int pointSize);

} // namespace fondix::platform
