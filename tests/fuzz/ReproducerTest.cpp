// Replays every input the fuzzers found (a crash, a leak or a sanitizer
// report) through the same entry as the fuzz program, in the sanitized host
// build. A finding that comes back aborts the program with the sanitizer's
// report naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> Reproducers(const std::string& target) {
    std::vector<fs::path> files;
    const fs::path dir = testsupport::SourcePath("tests/fuzz/reproducers/" + target);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(FuzzReproducers, EveryKeptFindingRunsCleanThroughItsTarget) {
    for (size_t i = 0; i < kFuzzEntryCount; ++i) {
        const FuzzEntry& entry = kFuzzEntries[i];
        for (const fs::path& file : Reproducers(entry.name)) {
            SCOPED_TRACE(file.string());
            const std::vector<uint8_t> bytes = ReadAll(file);
            std::fprintf(stderr, "replaying %s\n", file.string().c_str());
            EXPECT_EQ(entry.run(bytes.data(), bytes.size()), 0);
        }
    }
}

// A reproducer folder that names no target would never be replayed.
TEST(FuzzReproducers, EveryReproducerFolderBelongsToATarget) {
    const fs::path root = testsupport::SourcePath("tests/fuzz/reproducers");
    std::error_code ec;
    for (const auto& dir : fs::directory_iterator(root, ec)) {
        if (!dir.is_directory()) continue;
        const std::string name = dir.path().filename().string();
        const bool known = std::any_of(kFuzzEntries, kFuzzEntries + kFuzzEntryCount,
                                       [&](const FuzzEntry& e) { return name == e.name; });
        EXPECT_TRUE(known) << name;
    }
}
