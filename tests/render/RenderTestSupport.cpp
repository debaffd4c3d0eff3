/*
 * Builds the paths, pictures and byte records the rendering tests feed to the code under test. The
 * two folders come from build macros and pass through FromUnix before a name is added. The DIB and
 * record builders write header fields at fixed offsets, so a test can also ask for values that do
 * not match the data.
 */
#include "RenderTestSupport.h"

#include <fstream>
#include <iterator>
#include <filesystem>
#include <stdexcept>

namespace rendertest {

namespace {
std::string FromUnix(std::string p) {
#ifdef _WIN32
    // In a Windows build an absolute Unix path such as /a/b becomes Z:/a/b, the drive Wine by
    // default maps to the Unix root.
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

skin::Bytes InfoDib(int width, int height, int bits, uint32_t used) {
    uint32_t colours = used ? used : bits <= 8 ? 1u << bits : 0;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, which gives 16 bytes.
    uint32_t stride = ((uint32_t)width * bits + 31) / 32 * 4;
    skin::Bytes dib(40 + 4 * colours + stride * (uint32_t)height, 0);
    skin::PutU32(dib, 0, 40);
    skin::PutU32(dib, 4, (uint32_t)width);
    skin::PutU32(dib, 8, (uint32_t)height);
    skin::PutU16(dib, 12, 1);
    skin::PutU16(dib, 14, (uint16_t)bits);
    skin::PutU32(dib, 32, used);
    for (uint32_t i = 0; i < colours; ++i) dib[40 + 4 * i + 2] = (uint8_t)i;
    return dib;
}

skin::Bytes PictureRecord(uint16_t x, uint16_t y, const skin::Bytes& dib, uint32_t total, const char* type) {
    skin::Bytes out(4 + 14, 0);
    skin::PutU16(out, 0, x);
    skin::PutU16(out, 2, y);
    out[4] = (uint8_t)type[0];
    out[5] = (uint8_t)type[1];
    // A total of 0 stands for the true size; any other value is written as given, even if wrong.
    skin::PutU32(out, 6, total ? total : (uint32_t)dib.size() + 14);
    out.insert(out.end(), dib.begin(), dib.end());
    out.push_back((uint8_t)kRecordEnd);
    out.push_back((uint8_t)(kRecordEnd >> 8));
    return out;
}

void WriteFile(const std::string& path, const skin::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    if (!out) throw std::runtime_error("cannot write " + path);
}

// A missing file gives an empty buffer and no exception, so callers check for empty first.
skin::Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return skin::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace rendertest
