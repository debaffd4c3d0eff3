#pragma once
// Replaces count points by a cubic Hermite curve from the first to the last
// point, with the end slopes of the original points; used to join an echo's
// delayed signal smoothly when its delay changes.
#include <cstdint>

void HermiteSmooth(int32_t* points, int count);
