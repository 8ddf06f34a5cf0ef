#pragma once

#include <QString>

#include <cstdint>

namespace fondix {

// The time of a run as the final report gives it, from whole milliseconds: string 120
// ("%d 分 %02d 秒") from one minute on, string 121 ("%d.%d 秒", tenths cut, not rounded) above 10
// seconds, string 122 ("%d.%03d 秒") up to 10 seconds. Negative times count as their absolute
// value.
QString ElapsedText(std::int64_t milliseconds);

} // namespace fondix
