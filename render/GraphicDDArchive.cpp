// The archive form of a sprite: its settings and the raw bytes of its
// surface, rebuilt on a new surface when read.
#include "render/GraphicDD.h"

#include "mfc/Archive.h"

#include <algorithm>
#include <cstring>

namespace {
// A saved surface larger than this is taken for a damaged archive.
constexpr DWORD kMaxSavedBytes = 64u << 20;
}

// Clears the pointer, so a second call does nothing. m_savedByteCount keeps its value, and callers
// that go on to use the count set it themselves.
void CGraphicDD::FreeSavedBytes() {
    delete[] m_pSavedBytes;
    m_pSavedBytes = nullptr;
}

// Copies the locked surface as one block of pitch times height bytes, row padding included. If
// Lock fails the count stays 0 and the pointer null, and Serialize then writes the settings with
// no bytes after them.
void CGraphicDD::SaveSurfaceBytes() {
    FreeSavedBytes();
    m_savedByteCount = 0;
    if (!Lock()) return;
    m_savedByteCount = (DWORD)m_pitch * (DWORD)m_height;
    m_pSavedBytes = new BYTE[m_savedByteCount ? m_savedByteCount : 1];
    std::memcpy(m_pSavedBytes, m_pBits, m_savedByteCount);
    Unlock();
}

void CGraphicDD::RebuildSurface() {
    // On entry these members hold the archived values. They are kept in locals because the steps
    // below can replace them with those of the real surface.
    const int savedWidth = m_width, savedHeight = m_height;
    const LONG savedPitch = m_pitch;
    if (!m_pSurface) {
        m_pSurface = CreateSurface(s_pDirectDraw, savedWidth, savedHeight);
    } else {
        // A surface never changes its size: the stored form is copied into
        // the one there, as far as it reaches.
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        if (SUCCEEDED(m_pSurface->GetSurfaceDesc(&desc))) {
            m_width = (int)desc.dwWidth;
            m_height = (int)desc.dwHeight;
        } else {
            // Without a description the size counts as zero, which makes both rectangles below
            // empty.
            m_width = m_height = 0;
        }
    }
    SetRect(&m_source, 0, 0, m_width, m_height);
    SetRect(&m_dest, m_placementX, m_placementY, m_placementX + m_width, m_placementY + m_height);
    // The test on savedPitch also guards the division that works out the row count.
    if (m_pSavedBytes && savedPitch > 0 && Lock()) {
        // Row by row: the new surface's pitch may differ from the saved one.
        const LONG rowBytes = std::min(savedPitch, m_pitch);
        // Only whole rows present in the saved block are copied: 1000 bytes at a pitch of 300 give
        // 3 rows, and the last 100 bytes are left out.
        const LONG rows = std::min<LONG>(m_height, (LONG)(m_savedByteCount / (DWORD)savedPitch));
        for (LONG y = 0; y < rows; ++y)
            std::memcpy(m_pBits + (ptrdiff_t)m_pitch * y, m_pSavedBytes + (ptrdiff_t)savedPitch * y, (size_t)rowBytes);
        Unlock();
    }
    FreeSavedBytes();
}

// Both directions must keep the same order: a WORD version, twelve 32-bit settings, the byte
// count, the count once more in the archive's own form, then the bytes.
void CGraphicDD::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Runs before the settings are written, so the stored pitch is the one the bytes were
        // copied with.
        SaveSurfaceBytes();
        ar << (WORD)1;
        const DWORD values[12] = {(DWORD)m_pitch, m_bitsPerPixel, (DWORD)m_bVideoMemory, (DWORD)m_bPageLock,
                                  (DWORD)m_bColorKey, m_colorKey, (DWORD)m_placementX, (DWORD)m_placementY,
                                  (DWORD)m_width, (DWORD)m_height, (DWORD)m_b565, (DWORD)m_bReserved};
        for (DWORD v : values) ar << (unsigned int)v;
        ar << (unsigned int)m_savedByteCount;
        ar.WriteCount(m_savedByteCount);
        if (m_savedByteCount) ar.Write(m_pSavedBytes, m_savedByteCount);
        FreeSavedBytes();
        return;
    }
    WORD version = 0;
    ar >> version;
    m_version = (short)version;
    unsigned int values[12];
    for (unsigned int& v : values) ar >> v;
    m_pitch = (LONG)values[0];
    m_bitsPerPixel = values[1];
    m_bVideoMemory = (BOOL)values[2];
    m_bPageLock = (BOOL)values[3];
    m_bColorKey = (BOOL)values[4];
    m_colorKey = values[5];
    m_placementX = (int)values[6];
    m_placementY = (int)values[7];
    m_width = (int)values[8];
    m_height = (int)values[9];
    m_b565 = (BOOL)values[10];
    m_bReserved = (BOOL)values[11];
    unsigned int byteCount = 0;
    ar >> byteCount;
    DWORD arrayCount = ar.ReadCount();
    // Checked before the allocation, so a damaged count never sets its size. The two counts must
    // agree. A pitch of 0 passes, and RebuildSurface then copies nothing.
    if (arrayCount != byteCount || byteCount > kMaxSavedBytes || m_width < 0 || m_height < 0 || m_pitch < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
    FreeSavedBytes();
    m_savedByteCount = byteCount;
    m_pSavedBytes = new BYTE[byteCount ? byteCount : 1];
    try {
        ar.EnsureRead(m_pSavedBytes, byteCount);
    } catch (...) {
        // A short read must not leave a partly filled buffer behind; the exception then goes on to
        // the caller.
        FreeSavedBytes();
        throw;
    }
    RebuildSurface();
}
