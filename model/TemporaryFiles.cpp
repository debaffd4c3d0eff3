// Paths of the track model's temporary files.
#include "model/TemporaryFiles.h"

#include <filesystem>

std::string TemporaryFilePath(const char* name)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return ((error ? std::filesystem::path(".") : folder) / name).string();
}
