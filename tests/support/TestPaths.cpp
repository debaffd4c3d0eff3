#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {
namespace {

// Under Wine the test data lives on the Unix side, reached through Z:.
std::string FromUnixPath(const char* path) {
    std::string p = path ? path : "";
#ifdef _WIN32
    if (!p.empty() && p[0] == '/') p = "Z:" + p;
#endif
    return p;
}

std::string Join(std::string dir, const std::string& name) {
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir + name;
}

}  // namespace

std::string TestDataPath(const std::string& name) {
    return Join(FromUnixPath(std::getenv("VELMARO_TEST_DATA")), name);
}

std::string SourcePath(const std::string& relative) {
    return Join(FromUnixPath(std::getenv("VELMARO_SOURCE_DIR")), relative);
}

std::string ScratchDir(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "velmaro-tests" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir.string();
}

}  // namespace testsupport
