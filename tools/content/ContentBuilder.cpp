#include "ContentBuilder.h"

#include <filesystem>

namespace content {

std::string BuildContent(const std::string& root)
{
    std::error_code failure;
    std::filesystem::create_directories(root, failure);
    if (failure)
        return "cannot create " + root;
    // The mix is recorded with the tracks and the presets made before it.
    for (auto* part : {WriteDemoLoops, WriteDemoTracks, WriteStudioFiles, WriteDemoMix}) {
        const std::string error = part(root);
        if (!error.empty())
            return error;
    }
    return "";
}

}  // namespace content
