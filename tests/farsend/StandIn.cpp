#include "StandIn.h"

#include "farsend/Settings.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// A file that is missing or cannot be opened reads as "", so an absent log counts as no requests.
std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string Lower(std::string s) {
    for (char& c : s) c = (char)tolower((unsigned char)c);
    return s;
}

}  // namespace

StandIn::StandIn() {
    const char* dir = getenv("VELMARO_STANDIN_DIR");
    // Without the folder the host names stay empty, and Ready answers false.
    if (!dir || !*dir) return;
    m_dir = std::string("Z:") + dir;
    for (char& c : m_dir) if (c == '/') c = '\\';
    std::istringstream hosts(ReadText(Path("hosts.txt")));
    std::string name, address;
    while (hosts >> name >> address) {
        if (name == "upload") m_upload = address;
        if (name == "download") m_download = address;
        if (name == "website") m_webSite = address;
    }
    WriteSetting("Korvel Online", "Hosts", "Upload", m_upload.c_str());
    WriteSetting("Korvel Online", "Hosts", "Download", m_download.c_str());
    WriteSetting("Korvel Online", "Hosts", "WebSite", m_webSite.c_str());
    SetFaults("{}");
}

std::string StandIn::Path(const std::string& name) const { return m_dir + "\\" + name; }

void StandIn::SetFaults(const std::string& json) const {
    // The stream is a temporary, closed at the end of this statement and so before the move.
    // Writing aside and then replacing keeps the service from reading a half-written faults.json.
    std::ofstream(Path("faults.json.new"), std::ios::binary) << json;
    MoveFileExA(Path("faults.json.new").c_str(), Path("faults.json").c_str(), MOVEFILE_REPLACE_EXISTING);
}

void StandIn::PutFile(const std::string& name, const std::string& bytes) const {
    // Wine matches names in the service's Linux folder ignoring case, so a
    // write would keep an older file's spelling, which the service (case
    // sensitive) then does not find: the older file goes first.
    DeleteFileA(Path("files\\" + name).c_str());
    std::ofstream(Path("files\\" + name), std::ios::binary) << bytes;
}

int StandIn::RequestCount() const {
    std::istringstream log(ReadText(Path("requests.log")));
    int count = 0;
    for (std::string line; std::getline(log, line);) ++count;
    return count;
}

namespace {
std::string Numbered(int n, const char* ext) {
    char name[32];
    // Request 7 with "head" gives log\0007.head.
    snprintf(name, sizeof name, "log\\%04d.%s", n, ext);
    return name;
}
}  // namespace

std::string StandIn::RequestLine(int n) const {
    const std::string head = Head(n);
    return head.substr(0, head.find("\r\n"));
}

std::vector<std::string> StandIn::RequestPages(int first) const {
    std::vector<std::string> pages;
    for (int n = first; n <= RequestCount(); ++n) {
        std::string target = RequestLine(n);
        // For "GET //upload/isuser.html?password=x HTTP/1.1" the steps leave the target onwards,
        // then "//upload/isuser.html", then "isuser.html", and "isuser" is stored.
        target = target.substr(target.find(' ') + 1);
        target = target.substr(0, target.find_first_of("? "));
        target = target.substr(target.rfind('/') + 1);
        pages.push_back(target.substr(0, target.find('.')));
    }
    return pages;
}

int StandIn::RequestNumber(int first, const std::string& page) const {
    const std::vector<std::string> pages = RequestPages(first);
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == page) return first + (int)i;
    return 0;
}

std::string StandIn::Head(int n) const { return ReadText(Path(Numbered(n, "head"))); }
std::string StandIn::Body(int n) const { return ReadText(Path(Numbered(n, "body"))); }

std::vector<std::string> StandIn::Fields(int n) const {
    std::istringstream in(ReadText(Path(Numbered(n, "fields"))));
    std::vector<std::string> fields;
    for (std::string line; std::getline(in, line);) fields.push_back(line);
    return fields;
}

std::string StandIn::Header(int n, const std::string& name) const {
    std::istringstream in(Head(n));
    const std::string wanted = Lower(name) + ":";
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The colon is part of the comparison, so a longer header name with the same beginning
        // does not match.
        if (Lower(line.substr(0, wanted.size())) == wanted) {
            size_t start = wanted.size();
            while (start < line.size() && line[start] == ' ') ++start;
            return line.substr(start);
        }
    }
    return "";
}
