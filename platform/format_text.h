#pragma once

#include <QString>

#include <initializer_list>
#include <variant>

namespace fondix::platform {

using FormatArg = std::variant<int, QString>;

// Fills a printf-style format string from a string resource: %d, %s and %% with an optional
// zero flag and width (%02d, %03d). The arguments are taken in order and typed, so a format from
// a language pack that names the wrong kind or too many placeholders cannot read past them: a
// number given for %s is written as a number, a text given for %d is written as it stands, a
// missing argument gives nothing and an unknown directive is copied as it is.
QString FormatText(const QString& format, std::initializer_list<FormatArg> args);

} // namespace fondix::platform
