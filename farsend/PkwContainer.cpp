/*
 * Unpacks a container file: it checks the header, decodes the stream behind it and compares a
 * running check with the one the header states. UnpackPkwFile only names the files;
 * UnpackPkwStream opens them, reads the header and runs Explode with PkwReadCallback for input and
 * PkwWriteCallback for output. The two callbacks share a PkwUnpackContext, where a file error sets
 * failed and written bytes move runningCheck on. Once both files are open, both are closed before
 * the return, even if the caller had opened them.
 */
#include "farsend/PkwContainer.h"

#include "farsend/Explode.h"
#include "mfc/Exceptions.h"

#include <cstring>

namespace {

struct CheckTable {
    uint32_t entry[256];
    CheckTable() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Eight bit steps make an entry: 128 is shifted down to 1 in seven, and the eighth
            // gives 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[n] = c;
        }
    }
};

// Reads exactly count bytes; false on a short read or a file error.
bool ReadExact(CFile& file, void* buffer, UINT count) {
    try {
        return file.Read(buffer, count) == count;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

uint32_t LittleEndian32(const uint8_t* b) {
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

// The magic's length in the archive's counted-string forms: one byte below
// 0xFF, else 0xFF and a 16-bit count below 0xFFFF, else 0xFFFF and a 32-bit
// count. A wide-string marker (0xFFFE) never matches the magic: -1.
long long ReadCountedLength(CFile& file) {
    uint8_t b[4];
    if (!ReadExact(file, b, 1)) return -1;
    if (b[0] != 0xFF) return b[0];
    if (!ReadExact(file, b, 2)) return -1;
    // Low byte first: FF 2C 01 in the file gives 300.
    const unsigned word = b[0] | b[1] << 8;
    if (word == 0xFFFE) return -1;
    if (word != 0xFFFF) return word;
    if (!ReadExact(file, b, 4)) return -1;
    return LittleEndian32(b);
}

struct Header {
    bool matches = false;  // magic and version as required
    uint32_t check = 0;
};

// False when the header ends early. The magic is compared only when its
// length is right, so a stated length never sizes anything.
bool ReadHeader(CFile& file, Header& header) {
    const long long length = ReadCountedLength(file);
    // The magic has 12 characters, in the short form a first byte of 0x0C; any other length ends
    // the reading here.
    if (length != (long long)strlen(kPkwMagic)) return false;
    char magic[sizeof kPkwMagic - 1];
    uint8_t fields[8];
    if (!ReadExact(file, magic, sizeof magic) || !ReadExact(file, fields, sizeof fields)) return false;
    // The 8 bytes hold the version, then the check value, both low byte first.
    header.matches = memcmp(magic, kPkwMagic, sizeof magic) == 0 && LittleEndian32(fields) == kPkwVersion;
    header.check = LittleEndian32(fields + 4);
    return true;
}

bool OpenIfClosed(CFile& file, UINT flags) {
    if (file.IsOpen()) return true;
    const CString path = file.GetFilePath();
    return file.Open(path, flags) != FALSE;
}

}  // namespace

uint32_t PkwCheckUpdate(uint32_t reg, const void* bytes, size_t count) {
    static const CheckTable table;
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) reg = table.entry[(reg ^ p[i]) & 0xFF] ^ (reg >> 8);
    return reg;
}

unsigned PkwReadCallback(char* buffer, unsigned* size, void* context) {
    auto* c = static_cast<PkwUnpackContext*>(context);
    try {
        return c->source->Read(buffer, *size);
    } catch (CException* e) {
        // Exceptions stop here instead of passing through the decoder. An ended file gives 0 too,
        // and failed tells the two apart.
        e->Delete();
        c->failed = TRUE;
        return 0;
    }
}

void PkwWriteCallback(char* buffer, unsigned* size, void* context) {
    auto* c = static_cast<PkwUnpackContext*>(context);
    try {
        c->destination->Write(buffer, *size);
    } catch (CException* e) {
        e->Delete();
        c->failed = TRUE;
    }
    // Bytes enter the check only once they are written; after a failure the register stays put.
    if (!c->failed && *size != 0 && c->checkEnabled) c->runningCheck = PkwCheckUpdate(c->runningCheck, buffer, *size);
}

BOOL UnpackPkwStream(CFile& source, CFile& destination) {
    if (!OpenIfClosed(source, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return FALSE;
    if (!OpenIfClosed(destination, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary)) {
        source.Abort();
        return FALSE;
    }
    BOOL ok = FALSE;
    Header header;
    if (ReadHeader(source, header) && header.matches) {
        PkwUnpackContext context{&source, &destination, header.check != kPkwNoCheck, FALSE, 0xFFFFFFFFu};
        const ExplodeResult result = Explode(PkwReadCallback, PkwWriteCallback, &context);
        // PkwWriteCallback returns nothing, so a failed write reaches this result only through
        // context.failed.
        ok = result == kExplodeOk && !context.failed &&
             (!context.checkEnabled || context.runningCheck == header.check);
    }
    source.Abort();
    // Closing can fail too, for instance when the last data cannot be written, and that turns
    // success into FALSE.
    try {
        destination.Close();
    } catch (CException* e) {
        e->Delete();
        ok = FALSE;
    }
    return ok;
}

BOOL UnpackPkwFile(const CString& source, const CString& destination) {
    CFile sourceFile, destinationFile;
    sourceFile.SetFilePath(source);
    destinationFile.SetFilePath(destination);
    return UnpackPkwStream(sourceFile, destinationFile);
}
