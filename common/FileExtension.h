#pragma once
// Extension test shared by every program of the product.

// 1 when the lower-cased path ends with "." + ext. A leading "." of ext is
// ignored; ext is compared as given, so callers pass it in lower case.
int HasExtension(const char* path, const char* ext);
