// The resource library's compiled part is the resource data that CMake adds; this file gives
// the library a source of its own and checks that the id header stands alone.
#include "resource_ids.h"

static_assert(fondix::res::LastString - fondix::res::FirstString + 1 == 51);
