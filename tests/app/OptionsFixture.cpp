/*
 * Gives each options test its own global settings and takes them away afterwards. SetUp makes the
 * scratch program folder first, because the start folder, the preferences path and the effects
 * folder are all built from it, then creates the settings objects and hooks message boxes so that
 * each answers OK without stopping the run. TearDown deletes the presets, the settings and the
 * product's registry key, and Parent creates its window only when first asked.
 */
#include "tests/app/OptionsFixture.h"

#include "app/EffectPresets.h"
#include "app/StudioGlobals.h"
#include "mfc/BoxSeam.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"
#include "model/Preferences.h"
#include "model/PreferencesDefaults.h"
#include "tests/support/TestPaths.h"
#include "util/Registry.h"

#include <direct.h>
#include <shlwapi.h>

#include <cstdio>

namespace {

constexpr char kProduct[] = "Velmaro Options Test";

}  // namespace

void OptionsFixture::SetUp() {
    m_dir = testsupport::ScratchDir("options");
    // Backslashes throughout, since the paths built from it are compared as text with
    // Windows-style ones.
    for (char& c : m_dir)
        if (c == '/') c = '\\';
    m_dir += "\\";
    CreateDirectoryA((m_dir + "Drivers").c_str(), nullptr);
    std::snprintf(g_szStartFolder, sizeof g_szStartFolder, "%s", m_dir.c_str());
    g_nStartDrive = _getdrive();
    std::snprintf(g_szPrefsPath, sizeof g_szPrefsPath, "%sdrivers\\Default.prf", g_szStartFolder);
    std::snprintf(g_szSwevFolder, sizeof g_szSwevFolder, "%sSWEV Effects\\", g_szStartFolder);
    SetProductKeyName(kProduct);
    g_PreferenceDefaults.SetContentRoot("C:\\Start Root");
    g_pPreferences = new CPreferences;
    g_pPerformance = new CPerformance;
    // The engine's copy of them as fresh, whatever an earlier test applied.
    g_PerformanceSwitches = PerformanceSwitches();
    g_bHaveSong = TRUE;
    SetMessageBoxHook([this](HWND, const char* text, const char*, UINT) {
        m_boxes.push_back(text ? text : "");
        return IDOK;
    });
}

void OptionsFixture::TearDown() {
    if (m_parent) DestroyWindow(m_parent);
    DestroyDSPPresets();
    delete g_pPreferences;
    delete g_pPerformance;
    g_pPreferences = nullptr;
    g_pPerformance = nullptr;
    g_bHaveSong = FALSE;
    g_PreferenceDefaults = PreferenceDefaults();
    // Registry values written under SetUp's product name live here; deleting the key keeps a Path
    // registered by one test from moving the factory folders of the next.
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string("Software\\Korvel Technologies, Inc.\\") + kProduct).c_str());
    ClearBoxHooks();
}

bool OptionsFixture::DriversFileExists(const char* name) const {
    return GetFileAttributesA((m_dir + "Drivers\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

HWND OptionsFixture::Parent() {
    if (!m_parent)
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 500, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    return m_parent;
}
