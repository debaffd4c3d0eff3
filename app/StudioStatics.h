#pragma once
// The studio's static objects, built by the C run time before the
// application object runs, in one place and a fixed order (see
// StudioStatics.cpp).
#include <string>
#include <vector>

// The objects' names in the order they were built.
const std::vector<std::string>& StudioStaticsBuilt();
