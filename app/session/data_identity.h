#pragma once
// The identity of the data set a run reads: a digest of the names, sizes
// and bytes of its nine files (a missing one counts as missing), as 16 hex
// digits. A recording made on one data set replays exactly only on it.

#include <string>

#include "pc/files.h"

namespace session {

std::string DataIdentity(const pc::Files& files);

}  // namespace session
