#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#ifdef _WIN32
#include <process.h>
#define VELMARO_GETPID _getpid
#else
#include <unistd.h>
#define VELMARO_GETPID getpid
#endif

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

// Test programs run side by side (one program may even run twice, on two
// screens), so each process keeps its scratch folders under its own id and
// removes them when it ends.
class ProcessScratchRoot {
public:
    ProcessScratchRoot()
        : root_(std::filesystem::temp_directory_path() / "velmaro-tests" /
                std::to_string(static_cast<long>(VELMARO_GETPID()))) {}
    ~ProcessScratchRoot() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& Path() const { return root_; }

private:
    std::filesystem::path root_;
};

const std::filesystem::path& ScratchRoot() {
    static ProcessScratchRoot root;
    return root.Path();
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
    fs::path dir = ScratchRoot() / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir.string();
}

}  // namespace testsupport
