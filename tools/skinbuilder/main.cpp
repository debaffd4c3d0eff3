// The skin builder: draws the studio's skin and writes it into a drivers
// folder, or checks existing skin files against the studio's contract.
//
//   skinbuilder <folder>             build the skin into <folder>
//   skinbuilder --check <file.kdf>... check skin files (the main skin, the
//                                     FX Studio's DSP and fx files and the
//                                     Editing Studio's editor files by name);
//                                     exit 1 on problems
#include "Check.h"
#include "EditorCheck.h"
#include "FxCheck.h"
#include "FxStudio.h"
#include "Items.h"
#include "SkinFiles.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: skinbuilder <drivers folder>\n       skinbuilder --check <file.kdf>...\n");
    return 2;
}

bool Report(const std::string& what, const std::vector<std::string>& problems) {
    for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", what.c_str(), p.c_str());
    if (problems.empty()) std::printf("%s: ok\n", what.c_str());
    return problems.empty();
}

int Check(int argc, char** argv) {
    if (argc < 3) return Usage();
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        skin::Bytes file;
        if (!skin::ReadWholeFile(argv[i], file)) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            ok = false;
            continue;
        }
        const skin::SkinFamily family = skin::FamilyFromFileName(argv[i]);
        const int depth = skin::DepthFromFileName(argv[i]);
        const std::vector<std::string> problems = skin::IsEditorFileName(argv[i])   ? skin::CheckEditorSkin(file, depth)
                                                  : family == skin::SkinFamily::Main ? skin::CheckSkin(file, depth)
                                                                                     : skin::CheckFxFile(file, family, depth);
        ok = Report(argv[i], problems) && ok;
    }
    return ok ? 0 : 1;
}

int Build(const std::string& folder) {
    skin::SkinFiles files = skin::EncodeSkin(skin::BuildSkin(), skin::BuildFxStudioRoom(), skin::BuildFxPictures());
    bool ok = Report("qen5_8.kdf", skin::CheckSkin(files.kdf8, 8));
    ok = Report("qen5_16.kdf", skin::CheckSkin(files.kdf16, 16)) && ok;
    ok = Report("qen5_24.kdf", skin::CheckSkin(files.kdf24, 24)) && ok;
    ok = Report("DSP8.kdf", skin::CheckFxFile(files.dsp8, skin::SkinFamily::FxRoom, 8)) && ok;
    ok = Report("fx8.kdf", skin::CheckFxFile(files.fx8, skin::SkinFamily::FxPictures, 8)) && ok;
    ok = Report("editor8.kdf", skin::CheckEditorSkin(files.editor8, 8)) && ok;
    ok = Report("editor16.kdf", skin::CheckEditorSkin(files.editor16, 16)) && ok;
    ok = Report("editor24.kdf", skin::CheckEditorSkin(files.editor24, 24)) && ok;
    if (!ok) return 1;  // never replace a working skin with a broken one
    std::string error;
    if (!skin::WriteSkin(files, folder, error)) {
        std::fprintf(stderr, "skinbuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) return Check(argc, argv);
        if (argc == 2 && argv[1][0] != '-') return Build(argv[1]);
        return Usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skinbuilder: %s\n", e.what());
        return 1;
    }
}
