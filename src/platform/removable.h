// Where a submission file goes for delivery: a file on the user's first
// mounted removable medium, else in the home directory.
#pragma once

#include <string>
#include <string_view>

namespace kdm {

// `fileName` on the first removable medium of `mounts` (the text of
// /proc/mounts: media the desktop mounts under /media/ or /run/media/),
// else in `home`.
std::string mediumDestination(std::string_view mounts, const std::string& home, const std::string& fileName);

// The same for this machine: /proc/mounts and $HOME.
std::string defaultMediumDestination(const std::string& fileName);

}  // namespace kdm
