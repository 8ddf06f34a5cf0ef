#pragma once

namespace fondix::about {

// The maker's mail address, shown and linked in the About box. The home page address is string
// 142 of the resources.
inline constexpr const char* MakerMailAddress = "fondix@quorvel.example";

} // namespace fondix::about
