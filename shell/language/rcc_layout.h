#pragma once

#include <QByteArrayView>

namespace fondix::language {

// Checks that data is a whole, uncompressed binary resource file (.rcc, versions 1 to 3) that
// can be mapped safely: the header, every directory and file entry reachable from the root,
// every name and every file's data lie inside data, directories refer to entries that exist and
// no entry is reached twice. The resource system trusts these offsets and reads past the end of
// a truncated or damaged file, so a pack is mapped only when this holds.
bool IsSoundResourceFile(QByteArrayView data);

} // namespace fondix::language
