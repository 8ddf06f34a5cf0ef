#pragma once

#include "resource_source.h"

#include <QString>

#include <optional>

namespace fondix::language {

// Opens the language pack at path as data: the file, which must be a regular file, is read whole
// (it is never run), its layout is checked (IsSoundResourceFile), it is mapped from memory under
// a root of its own and it must carry every resource the program cannot do without, the strings
// and the dialog templates 100 and 102. Gives the pack's resource source, or nothing when any of
// that fails; a failed pack leaves nothing mapped. A pack that opens stays mapped until the
// process ends.
std::optional<platform::CResourceSource> OpenLanguagePack(const QString& path);

// True when source holds every string and dialog template a language pack must carry.
bool IsCompleteResourceSource(const platform::CResourceSource& source);

} // namespace fondix::language
