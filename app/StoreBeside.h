#pragma once
// The one way the studio writes a document or settings file: the archive is
// written to a file beside the target, and the target is replaced only once
// that archive and file closed cleanly. A store that fails (a full disk, a
// full folder, any error while writing) leaves the previous file as it was.
#include <functional>
#include <memory>

#include "mfc/Archive.h"
#include "mfc/File.h"

enum class StoreOutcome { Stored, CannotOpen, WriteFailed };

struct StoreResult {
    StoreOutcome outcome = StoreOutcome::Stored;
    // For WriteFailed: 29 directory full, 28 disk full, 30 any other cause.
    UINT failureText = 0;
    bool Stored() const { return outcome == StoreOutcome::Stored; }
};

using StoreBody = std::function<void(CArchive&)>;

// Writes body's archive (buffer of bufferSize bytes) and puts it at path.
StoreResult StoreBeside(const char* path, const StoreBody& body, int bufferSize = 4096);

// Message of a store that failed, by the file exception's cause.
UINT StoreFailureText(int cause);

// The file a store writes through (tests hand in files that fail their
// writes); an empty function restores the plain file.
using StoreFileFactory = std::function<std::unique_ptr<CFile>()>;
void SetStoreFileFactory(StoreFileFactory factory);
