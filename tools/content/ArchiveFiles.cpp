/*
 * Passes a caller's function an archive opened on a file and returns any failure as a text, empty
 * meaning success. Storing and loading share one helper and differ in open flags and archive mode.
 * Folders and plain text files report in the same way.
 */
#include "ArchiveFiles.h"

#include <filesystem>
#include <fstream>

#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"

namespace content {

namespace {

std::string RunArchive(const std::string& path, UINT openFlags, CArchive::Mode mode, const ArchiveBody& body)
{
    CFile file;
    if (!file.Open(path.c_str(), openFlags))
        return "cannot open " + path;
    try {
        CArchive ar(&file, mode);
        body(ar);
        // Closing inside the try lets a failure of the last flush reach the catch.
        ar.Close();
    } catch (CException* e) {
        // The exception arrives by pointer, so the catcher must free it.
        e->Delete();
        return (mode == CArchive::store ? "cannot write " : "cannot read ") + path;
    }
    file.Close();
    return "";
}

}  // namespace

std::string StoreArchiveFile(const std::string& path, const ArchiveBody& store)
{
    return RunArchive(path, CFile::modeCreate | CFile::modeWrite, CArchive::store, store);
}

std::string LoadArchiveFile(const std::string& path, const ArchiveBody& load)
{
    return RunArchive(path, CFile::modeRead, CArchive::load, load);
}

std::string MakeFolder(const std::string& path)
{
    std::error_code failure;
    std::filesystem::create_directories(path, failure);
    return failure ? "cannot create " + path + ": " + failure.message() : "";
}

std::string WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the test, because buffered bytes may fail only now.
    out.close();
    return out ? "" : "cannot write " + path;
}

}  // namespace content
