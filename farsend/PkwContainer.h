#pragma once
// Packed downloads: a short header (the counted magic "Ostrel Media",
// version 5, a check value over the decoded bytes) followed by one imploded
// stream (see Explode.h).
#include "mfc/File.h"
#include "mfc/String.h"

#include <cstdint>

inline constexpr char kPkwMagic[] = "Ostrel Media";
inline constexpr uint32_t kPkwVersion = 5;
// Check value that switches the check off.
inline constexpr uint32_t kPkwNoCheck = 0xFFFFFFFFu;

// The check register after bytes, from register: the CRC-32 register of the
// zip format without its final complement. Start with kPkwNoCheck
// (0xFFFFFFFF) for a whole text.
uint32_t PkwCheckUpdate(uint32_t reg, const void* bytes, size_t count);

// Decodes the container at source into destination (created or truncated).
// TRUE when the whole container decoded and passed its check; otherwise the
// destination's contents are of no use.
BOOL UnpackPkwFile(const CString& source, const CString& destination);
// The same on file objects; a file that is not open yet is opened by the
// path it holds (source shared for reading, destination exclusive).
BOOL UnpackPkwStream(CFile& source, CFile& destination);

// The record the decoder hands to both callbacks.
struct PkwUnpackContext {
    CFile* source;
    CFile* destination;
    BOOL checkEnabled;
    BOOL failed;
    uint32_t runningCheck;
};

unsigned PkwReadCallback(char* buffer, unsigned* size, void* context);
void PkwWriteCallback(char* buffer, unsigned* size, void* context);
