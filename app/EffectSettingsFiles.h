#pragma once
// Scratch settings files (.scratch) and the FX Studio's offline effect files,
// a single effect (.fx) or a chain of five (.mfx): loads, stores and dialogs.
#include "mfc/String.h"

class CDSPEffect;
class CDSPPreset;

// 1 when read; 0 when the factory settings were used. Buffers and the
// default scratch sounds are made either way.
int LoadScratchSettings(const char* path);
int SaveScratchSettings(const char* path);
int OpenScratchSettings();
int SaveScratchSettingsAs();

int BrowseFxOrMfxFile(CString& path);
int BrowseFxFileToSave(CString& path);
int BrowseMfxFileToSave(CString& path);
int SaveFxFile(const char* path, CDSPEffect* effect);
int LoadFxFile(const char* path, CDSPEffect* effect);
int SaveMfxFile(const char* path, CDSPPreset* chain);
int LoadMfxFile(const char* path, CDSPPreset* chain);
