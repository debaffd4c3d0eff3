#pragma once
// Records stored into and loaded from files through the class library's
// archives, with every failure turned into a text.
#include <functional>
#include <string>

class CArchive;

namespace content {

using ArchiveBody = std::function<void(CArchive&)>;

// "" on success, else what failed. A store replaces the file.
std::string StoreArchiveFile(const std::string& path, const ArchiveBody& store);
std::string LoadArchiveFile(const std::string& path, const ArchiveBody& load);

// Creates a folder and its parents (an existing one is fine); "" on
// success, else what failed.
std::string MakeFolder(const std::string& path);

// Writes bytes as they are; "" on success.
std::string WriteTextFile(const std::string& path, const std::string& text);

}  // namespace content
