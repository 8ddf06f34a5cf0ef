#pragma once

#include <QString>

namespace fondix::platform {

// The application's name: the executable's file name without its extension. It is the caption of
// every message box and the application's key in the user profile.
QString ApplicationName();

// The same rule applied to a path; an empty path gives an empty name.
QString ApplicationNameFromPath(const QString& executablePath);

} // namespace fondix::platform
