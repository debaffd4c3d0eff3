// The sample's record inside track files.
#include <cstring>
#include <vector>

#include "mfc/Archive.h"
#include "model/Sample.h"

void CSample::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreRecord(ar);
    else
        LoadRecord(ar);
}

void CSample::StoreRecord(CArchive& ar)
{
    const DWORD blockBytes = m_pBlock ? m_blockBytes : 0;
    ar << blockBytes << m_baseRate << kMarker << m_fineTune << m_midiChannel;
    ar << m_pan << m_volume << m_keyLow << m_keyHigh << m_reservedByte << m_basePan << m_scramble;
    ar << m_reservedWord << m_rootKey << m_reservedWords[0] << m_reservedWords[1] << m_keyTracking;
    ar.Write(m_name, sizeof m_name);
    ar.Write(m_source, sizeof m_source);
    if (!blockBytes)
        return;
    std::vector<BYTE> copy(m_pBlock, m_pBlock + blockBytes);
    if (m_scramble == 1)
        ScrambleSampleBytes(copy.data(), blockBytes);
    ar.Write(copy.data(), blockBytes);
}

// Reads the data in slices, so a record that claims more than the file
// holds ends in an end-of-file error before any large allocation.
static std::vector<BYTE> ReadBlockBytes(CArchive& ar, DWORD count)
{
    std::vector<BYTE> bytes;
    const DWORD slice = 1u << 20;
    while (bytes.size() < count) {
        const DWORD n = count - static_cast<DWORD>(bytes.size()) < slice ? count - static_cast<DWORD>(bytes.size()) : slice;
        const size_t at = bytes.size();
        bytes.resize(at + n);
        ar.EnsureRead(bytes.data() + at, n);
    }
    return bytes;
}

void CSample::LoadRecord(CArchive& ar)
{
    DWORD blockBytes = 0;
    BYTE scramble = 0;
    ar >> blockBytes >> m_baseRate >> m_marker >> m_fineTune >> m_midiChannel;
    if (m_baseRate > kHighestSampleRate)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    ar >> m_pan >> m_volume >> m_keyLow >> m_keyHigh >> m_reservedByte >> m_basePan >> scramble;
    ar >> m_reservedWord >> m_rootKey >> m_reservedWords[0] >> m_reservedWords[1] >> m_keyTracking;
    ar.EnsureRead(m_name, sizeof m_name);
    ar.EnsureRead(m_source, sizeof m_source);
    m_name[sizeof m_name - 1] = 0;
    m_source[sizeof m_source - 1] = 0;
    m_pan = static_cast<BYTE>(m_basePan / 198.0 * 127.0);
    m_scramble = 0;  // the stored form is not kept
    FreeBlock();
    if (blockBytes == 0)
        return;
    if (blockBytes < SampleBlock::kPcm)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);

    std::vector<BYTE> bytes = ReadBlockBytes(ar, blockBytes);
    if (!AllocateBlock(blockBytes))
        AfxThrowMemoryException();
    std::memcpy(m_pBlock, bytes.data(), blockBytes);
    if (scramble == 1)
        UnscrambleSampleBytes(m_pBlock, blockBytes);
    std::memset(m_pBlock + SampleBlock::kImage - 4, 0, 4);
    // Stored addresses mean nothing here: the PCM is the block's own data
    // from byte 300 (also for records of older layouts), cut to the block.
    SetPcm(SampleBlock::kPcm, GetHeaderDword(SampleBlock::kPcmBytes));
    m_hasData = 1;
}
