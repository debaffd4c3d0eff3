// Pattern streams: the stored record.
#include "model/MemMidiFile.h"

#include <cstring>

#include "mfc/Archive.h"
#include "mfc/Exceptions.h"

void CMemMidiFile::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        LoadRecord(ar);
        return;
    }
    // The order must match LoadRecord. The full buffer size is stored, but only the used data
    // bytes follow.
    ar << WORD(m_nGrowBytes) << DWORD(m_nBufferSize) << DWORD(m_nFileSize);
    ar << m_format << m_trackCount << WORD(m_division);
    if (m_nFileSize > 0)
        ar.Write(m_lpBuffer, m_nFileSize);
}

void CMemMidiFile::LoadRecord(CArchive& ar)
{
    // Stays 0 until the record is complete, so any exception on the way leaves the stream
    // unloaded.
    m_loaded = 0;
    WORD growStep = 0, format = 0, trackCount = 0, division = 0;
    DWORD bufferSize = 0, dataSize = 0;
    ar >> growStep >> bufferSize >> dataSize >> format >> trackCount >> division;
    ReleaseBuffer();
    // Data that does not fit the stored buffer is a damaged record.
    if (dataSize > bufferSize)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    m_nGrowBytes = growStep;
    m_format = format;
    m_trackCount = trackCount;
    m_division = short(division);
    if (bufferSize == 0) {
        m_loaded = 1;
        return;
    }
    auto* buffer = static_cast<BYTE*>(TakePoolBlock(bufferSize));
    if (!buffer)
        AfxThrowMemoryException();
    // Clears the spare room behind the data: 300 bytes in a buffer of 1024 leave 724 to clear.
    std::memset(buffer + dataSize, 0, bufferSize - dataSize);
    // The buffer and its source are set before the read, so that ReleaseBuffer can return the
    // block to the pool if it fails.
    m_lpBuffer = buffer;
    m_source = BufferSource::Pool;
    m_nBufferSize = bufferSize;
    try {
        ar.EnsureRead(buffer, dataSize);
    } catch (...) {
        ReleaseBuffer();
        throw;
    }
    // Set last, while the position is still 0 on the length header; Rewind moves it to the first
    // event.
    m_nFileSize = dataSize;
    m_loaded = 1;
}
