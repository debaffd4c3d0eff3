#pragma once
// Turns the skin's art into the files the studio reads from its drivers
// folder: qen5_8.kdf, qen5_16.kdf, qen5_24.kdf, splash.bmp,
// CreditsVelmaro.bmp, ehelp.txt, and the manifest the tests click by; and
// the FX Studio's DSP8.kdf and fx8.kdf with their manifests;
// the Editing Studio's editor8.kdf, editor16.kdf, editor24.kdf and its
// manifest editor_manifest.csv.
#include "Items.h"
#include "Kdf.h"

#include <string>

namespace skin {

struct SkinFiles {
    Bytes kdf8, kdf16, kdf24, splash, credits;
    std::string help, manifest;
    // The FX Studio's room and effect pictures, in the 8-bit form alone
    // (found by fallback at every depth), on the skin's master palette.
    Bytes dsp8, fx8;
    std::string dspManifest, fxManifest;
    // The Editing Studio's file at each depth and its manifest.
    Bytes editor8, editor16, editor24;
    std::string editorManifest;
};

SkinFiles EncodeSkin(const SkinArt& art, const std::vector<Item>& fxRoom, const std::vector<Item>& fxPictures);
// Writes every file into `folder`; false with `error` set on the first failure.
bool WriteSkin(const SkinFiles& files, const std::string& folder, std::string& error);

}  // namespace skin
