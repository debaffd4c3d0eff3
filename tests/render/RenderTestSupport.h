#pragma once
// Helpers of the rendering tests: small skin files written from pictures,
// and the places of the generated skin and of the test artefacts.
#include "Canvas.h"
#include "Kdf.h"

#include <string>
#include <vector>

namespace rendertest {

// A file in the generated skin folder (the build's drivers folder).
std::string SkinPath(const std::string& name);
// A file in the folder where the tests leave screenshots.
std::string ArtefactPath(const std::string& name);

// A solid picture of `width` x `height`.
skin::Canvas Solid(int width, int height, skin::Rgb colour);

// A container of the given items written to `path`.
void WriteFile(const std::string& path, const skin::Bytes& bytes);
skin::Bytes ReadFile(const std::string& path);

}  // namespace rendertest
