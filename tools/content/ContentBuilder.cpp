#include "ContentBuilder.h"

#include <filesystem>

#include "ArchiveFiles.h"
#include "PrivateTemporaryFolder.h"

namespace content {

std::string BuildContent(const std::string& given)
{
    // Absolute: the build works in a folder of its own.
    std::error_code failure;
    const std::string root = std::filesystem::absolute(given, failure).string();
    if (failure)
        return "cannot find " + given;
    const std::string folder = MakeFolder(root);
    if (!folder.empty())
        return folder;
    const PrivateTemporaryFolder temporary;
    if (temporary.Path().empty())
        return "cannot create a temporary folder";
    // The mix is recorded with the tracks and the presets made before it.
    for (auto* part : {WriteDemoLoops, WriteDemoTracks, WriteStudioFiles, WriteDemoMix}) {
        const std::string error = part(root);
        if (!error.empty())
            return error;
    }
    return "";
}

}  // namespace content
