#pragma once
// Writing a drawn file.
#include "Bmp.h"

#include <string>

namespace banner {

// Written beside the target and renamed over it, so a failed run never
// leaves a broken file.
bool WriteArtFile(const std::string& path, const skin::Bytes& bytes);

}  // namespace banner
