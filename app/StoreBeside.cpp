/*
 * Writes an archive to the target's name plus ".new" and then moves that file over the target.
 * WriteArchive turns a CException thrown while writing into a message number, with 0 for success,
 * and StoreBeside turns that number into the outcome its caller sees. The file object comes from a
 * replaceable factory.
 */
#include "app/StoreBeside.h"

#include <cstdio>

#include "mfc/Exceptions.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

StoreFileFactory& FileFactory()
{
    static StoreFileFactory factory;
    return factory;
}

std::unique_ptr<CFile> NewStoreFile()
{
    if (FileFactory()) return FileFactory()();
    return std::make_unique<CFile>();
}

bool ReplaceTarget(const CString& written, const char* path)
{
#ifdef _WIN32
    // The flag is needed because a plain move on Windows fails when the target exists; the POSIX
    // rename replaces it anyway.
    return ::MoveFileExA(written, path, MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(written, path) == 0;
#endif
}

void RemoveFile(const CString& path) { std::remove(path); }

// Writes the whole archive; the failure text when it could not.
UINT WriteArchive(CFile& file, const StoreBody& body, int bufferSize)
{
    CArchive ar(&file, CArchive::store, bufferSize);
    try {
        body(ar);
        // Closing flushes the last buffered bytes, so a full disk may show only here; both closes
        // therefore stay inside the try, archive before file.
        ar.Close();
        file.Close();
        return 0;
    } catch (CException* error) {
        const auto* fileError = dynamic_cast<const CFileException*>(error);
        const UINT text = StoreFailureText(fileError ? fileError->m_cause : CFileException::generic);
        error->Delete();
        // Abort drops what is buffered, where Close would try to write it again and could throw.
        ar.Abort();
        file.Abort();
        return text;
    }
}

}  // namespace

UINT StoreFailureText(int cause)
{
    if (cause == CFileException::directoryFull) return 29;
    if (cause == CFileException::diskFull) return 28;
    return 30;
}

void SetStoreFileFactory(StoreFileFactory factory) { FileFactory() = std::move(factory); }

StoreResult StoreBeside(const char* path, const StoreBody& body, int bufferSize)
{
    StoreResult result;
    const CString written = CString(path) + ".new";
    std::unique_ptr<CFile> file = NewStoreFile();
    if (!file->Open(written, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
        result.outcome = StoreOutcome::CannotOpen;
        return result;
    }
    result.failureText = WriteArchive(*file, body, bufferSize);
    if (result.failureText) {
        result.outcome = StoreOutcome::WriteFailed;
    } else if (!ReplaceTarget(written, path)) {
        // A target that cannot be replaced (read-only, in use) was never written.
        result.outcome = StoreOutcome::CannotOpen;
    }
    // The file is closed by now, which Windows needs before it can delete it.
    if (!result.Stored()) RemoveFile(written);
    return result;
}
