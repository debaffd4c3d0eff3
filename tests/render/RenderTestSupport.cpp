#include "RenderTestSupport.h"

#include <fstream>
#include <iterator>
#include <filesystem>
#include <stdexcept>

namespace rendertest {

namespace {
std::string FromUnix(std::string p) {
#ifdef _WIN32
    if (!p.empty() && p[0] == '/') p = "Z:" + p;
#endif
    return p;
}
}  // namespace

std::string SkinPath(const std::string& name) { return FromUnix(VELMARO_SKIN_DIR) + "/" + name; }

std::string ArtefactPath(const std::string& name) {
    std::string dir = FromUnix(VELMARO_ARTEFACT_DIR);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir + "/" + name;
}

skin::Canvas Solid(int width, int height, skin::Rgb colour) { return skin::Canvas(width, height, colour); }

void WriteFile(const std::string& path, const skin::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    if (!out) throw std::runtime_error("cannot write " + path);
}

skin::Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return skin::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace rendertest
