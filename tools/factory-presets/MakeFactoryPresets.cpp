// Writes the twelve factory SWEV presets (.rfx) into a folder:
//   make_factory_presets <folder>            write the files
//   make_factory_presets <folder> --install  also point the product's
//                                            registry at the folder (Windows)
#include <cstdio>
#include <cstring>
#include <string>

#include "mixer/RealTimeDSPFactory.h"
#include "mixer/RealTimeDSPPresets.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [--install]\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
#ifdef _WIN32
    if (argc > 2 && std::strcmp(argv[2], "--install") == 0) {
        if (!InstallFactoryPresets(argv[1])) {
            std::fprintf(stderr, "could not install the presets into %s\n", argv[1]);
            return 1;
        }
        return 0;
    }
#endif
    const int written = WriteFactoryPresets(folder.c_str());
    if (written != kFactoryPresetCount) {
        std::fprintf(stderr, "wrote %d of %d presets into %s\n", written, kFactoryPresetCount, folder.c_str());
        return 1;
    }
    return 0;
}
