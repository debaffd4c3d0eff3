#pragma once
// The bank of twelve real-time effect presets: made with the preferences,
// loaded from .rfx files and .pfx packs into a pool sized to their needs,
// the file dialogs for them, and the SWEV Effects folder.
#include "mfc/Arrays.h"
#include "mfc/String.h"

constexpr int kStandardEffectPoolBytes = 0x500000;

void CreateDSPPresets(int enable);
void DestroyDSPPresets();
int LoadEffectFile(const char* path, class CRealTimeDSPMaster* master);
int ReadEffectBufferNeeds(const char* path);
int SumPresetBufferNeeds();
int SumPackBufferNeeds(const char* packPath);
int LoadEffectIntoSlot(const char* path, int slot, int quiet);
void LoadEffectsPack(const char* packPath, int ignored = 0);
void ReloadRealTimeEffects(int index);
void OpenRealTimeEffectFile(const char* path, int index);
int EnsureEffectsFolder(int ask);
void OfferEffectsFolderChoice();
int BrowseEffectFile(CString& path, int packsOnly);
int BrowseOverdubEffect(CString& path);

// The first twelve lines of a pack, each without its line break (at most
// 259 characters a line, as the pack is read); empty when it cannot be opened.
bool ReadPackLines(const char* packPath, CStringArray& lines);

// Set when the presets could not all be loaded for want of the SWEV Effects
// folder (at start-up here, at New Mix by the rooms): the folder choice is
// offered later. Defined with the shell, declared for the rooms.
extern BOOL g_bOfferSwevFolder;
// Cleared once the user ticked the box that suppresses that offer.
extern int g_bSwevFolderPrompt;
