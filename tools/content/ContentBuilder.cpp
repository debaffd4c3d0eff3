#include "ContentBuilder.h"

#include "ArchiveFiles.h"

namespace content {

std::string BuildContent(const std::string& root)
{
    const std::string folder = MakeFolder(root);
    if (!folder.empty())
        return folder;
    // The mix is recorded with the tracks and the presets made before it.
    for (auto* part : {WriteDemoLoops, WriteDemoTracks, WriteStudioFiles, WriteDemoMix}) {
        const std::string error = part(root);
        if (!error.empty())
            return error;
    }
    return "";
}

}  // namespace content
