#include "model/PreferencesDefaults.h"

PreferenceDefaults g_PreferenceDefaults;

void PreferenceDefaults::SetContentRoot(const char* root) {
    contentRoot = root;
    if (contentRoot.IsEmpty() || contentRoot.Right(1) != "\\") contentRoot += '\\';
    tracksFolder = contentRoot + "Tracks\\";
    mySamplesFolder = contentRoot + "Tracks\\Wav\\My Samples\\";
    myTracksFolder = tracksFolder + "My Tracks\\";
    tmxFolder = contentRoot + "TMX\\";
    swevFolder = contentRoot + "Effects\\SWEV\\";
}
