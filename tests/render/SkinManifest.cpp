/*
 * Reads the skin manifest's CSV into a map by item number: the line of column names is dropped,
 * each further line is split into fields, and a file that cannot be opened gives an empty map.
 */
#include "SkinManifest.h"

#include <fstream>
#include <vector>

namespace rendertest {

namespace {

// Splits one CSV line; a quoted field may hold commas.
std::vector<std::string> SplitCsv(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else if (c != '\r')
            fields.back() += c;
    }
    return fields;
}

}  // namespace

std::map<int, ManifestItem> ReadSkinManifest(const std::string& path)
{
    std::map<int, ManifestItem> items;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> f = SplitCsv(line);
        // Field 8 is the last one used, so a row needs nine; a blank line splits into one and is
        // skipped.
        if (f.size() < 9) continue;
        ManifestItem row;
        row.item = std::stoi(f[0]);
        row.name = f[1];
        row.room = f[2];
        row.left = std::stoi(f[3]), row.top = std::stoi(f[4]);
        row.right = std::stoi(f[5]), row.bottom = std::stoi(f[6]);
        row.keyed = f[7] == "1";
        row.role = f[8];
        // A repeated item number replaces the earlier row.
        items[row.item] = row;
    }
    return items;
}

}  // namespace rendertest
