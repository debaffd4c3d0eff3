#pragma once
// The skin builder's manifest (qen5_manifest.csv): one row per skin item with
// its name, room, rectangle in layout coordinates, colour-key flag and role.
// Tests take every place they click or look at from it.
#include <map>
#include <string>

namespace rendertest {

struct ManifestItem {
    int item = 0;
    std::string name, room;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool keyed = false;
    std::string role;
};

// The rows by item number; empty when the file cannot be read.
std::map<int, ManifestItem> ReadSkinManifest(const std::string& path);

}  // namespace rendertest
