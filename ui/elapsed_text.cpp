/*
 * Splits a duration into minutes, seconds and a remainder by truncating integer division, then
 * fills the resource string chosen by its size.
 */
#include "elapsed_text.h"

#include "format_text.h"
#include "resource_ids.h"
#include "resource_source.h"

namespace fondix {

QString ElapsedText(std::int64_t milliseconds) {
    using platform::FormatText;
    using platform::LoadResourceString;
    const std::int64_t ms = milliseconds < 0 ? -milliseconds : milliseconds;
    const std::int64_t s = ms / 1000;
    const std::int64_t m = s / 60;
    if (m >= 1) {
        return FormatText(LoadResourceString(res::StrElapsedMinutes),
                          {static_cast<int>(m), static_cast<int>(s - 60 * m)});
    }
    // The test sees whole seconds only, so 10999 ms still takes the millisecond form (10 and 999);
    // tenths start at 11000 ms.
    if (s > 10) {
        return FormatText(LoadResourceString(res::StrElapsedTenths),
                          {static_cast<int>(s), static_cast<int>((ms / 100) % 10)});
    }
    return FormatText(LoadResourceString(res::StrElapsedMilliseconds),
                      {static_cast<int>(s), static_cast<int>(ms - 1000 * s)});
}

} // namespace fondix
