// The track's record: the body of a .trk file and of a track inside a mix.
#include <string>

#include "common/TrackInfoBlock.h"
#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mixer/VGlobal.h"
#include "model/ObjectArrayRead.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {

// Bytes a loader reserves beyond the stored pool size, by version.
DWORD OlderLayoutReserve(WORD version)
{
    switch (version) {
    case 4: return 6;
    case 5: return 20;
    case 6: return 2134;
    case 7: return 2646;
    default: return 4;
    }
}

constexpr int kStoredEffectValues = 253;
constexpr DWORD kLoadReserve = 0x6000;
constexpr unsigned long long kPoolPerFileByte = 4;
constexpr unsigned long long kPoolSlack = 1 << 20;

}  // namespace

void CTrk::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        m_poolBytes = GetPoolSize(1.0);
    SerializeRecord(ar, m_samples);
}

void CTrk::SerializeWithSamples(CArchive& ar, CTrk& other)
{
    m_poolBytes = GetPoolSizeFor(other);
    SerializeRecord(ar, other.m_samples);
}

// A load makes the track's new pool current; the caller's comes back after.
void CTrk::SerializeRecord(CArchive& ar, CObArray& samples)
{
    CVGlobal* previous = g_pCurrentPool;
    try {
        SerializeHeader(ar);
        SerializeSamples(ar, samples);
        SerializeInfo(ar);
    } catch (...) {
        g_pCurrentPool = previous;
        throw;
    }
    g_pCurrentPool = previous;
}

void CTrk::SerializeHeader(CArchive& ar)
{
    if (ar.IsStoring())
        StoreHeader(ar);
    else
        LoadHeader(ar);
}

void CTrk::StoreHeader(CArchive& ar)
{
    if (!m_pAccompaniment || !m_pTrigger)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    // The file always carries channel 0, and the track keeps it.
    SetMidiChannel(0);
    if (m_fileVersion < 8 || m_fileVersion == 9)
        m_fileVersion = 8;
    ar << m_fileVersion << m_poolBytes << m_key << static_cast<double>(m_tempo) << m_sampleBits << m_sampleRate;
    ar << m_volume << m_pan << m_reserved << m_transpose << m_swing << static_cast<DWORD>(m_timeOffset);
    ar << m_loadFlags[2] << m_loadFlags[3] << m_loadFlags[1] << m_loadFlags[0];
    for (double option : m_loadOptions)
        ar << option;
    m_pAccompaniment->Serialize(ar);
    m_pTrigger->Serialize(ar);
    for (int i = 0; i < kStoredEffectValues; ++i)
        ar << 0.0;
    ar << static_cast<double>(m_autoPanStep) << static_cast<double>(m_randomPitchLow)
       << static_cast<double>(m_randomPitchHigh);
    for (int i = 0; i < kEffectTypes - 1; ++i)
        ar << WORD(0);
    ar << WORD(2);
    m_effectTypes[kEffectTypes - 1] = 2;
    m_appliedPitchRatio = m_appliedTimeRatio = 1.0;
}

void CTrk::LoadHeader(CArchive& ar)
{
    ClearLoaded();
    ar >> m_fileVersion;
    if (m_fileVersion < 4 || m_fileVersion > 10)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    ar >> m_poolBytes;
    // What the track held goes first (with its pool, when it has one).
    DeleteContents();
    const unsigned long long reserve =
        static_cast<unsigned long long>(m_poolBytes) + OlderLayoutReserve(m_fileVersion) + kLoadReserve;
    // Everything the pool holds comes from the file, a few times over at
    // most (each sample's room and object, a pattern's spare buffer); a
    // stored size far beyond that is damage, refused like one that cannot
    // be had rather than page-locking memory for nothing.
    const unsigned long long fileBytes = ar.GetFile() ? ar.GetFile()->GetLength() : 0;
    const bool believable = m_poolBytes <= fileBytes * kPoolPerFileByte + kPoolSlack;
    if (m_ownsPool) {
        CVGlobal* pool = new CVGlobal;
        pool->SetQuiet(1);
        if (!believable || reserve > 0xFFFFFFFFull || !pool->ReserveMemoryPool(static_cast<DWORD>(reserve))) {
            delete pool;
            AfxThrowMemoryException();
        }
        ReplacePool(pool);
        g_pCurrentPool = pool;
    }

    double tempo = 0.0;
    DWORD timeOffset = 0;
    ar >> m_key >> tempo >> m_sampleBits;
    if (m_fileVersion >= 5)
        ar >> m_sampleRate;
    ar >> m_volume >> m_pan >> m_reserved >> m_transpose >> m_swing >> timeOffset;
    m_tempo = m_buildTempo = m_sampleTempo = static_cast<float>(tempo);
    if (!IsBelievableTimeOffset(static_cast<LONG>(timeOffset)))
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    m_timeOffset = static_cast<LONG>(timeOffset);
    if (m_fileVersion < 6) {
        m_loadFlags[2] = m_key == 0;
        m_loadFlags[3] = 1;
    } else {
        ar >> m_loadFlags[2] >> m_loadFlags[3] >> m_loadFlags[1] >> m_loadFlags[0];
        m_loadFlags[0] = 0;
    }
    if (m_fileVersion >= 7) {
        for (double& option : m_loadOptions)
            ar >> option;
        m_loadOptions[2] = m_loadOptions[3] = 1.0;
    }

    delete m_pAccompaniment;
    delete m_pTrigger;
    m_pTrigger = nullptr;
    m_pAccompaniment = new CTrack;
    if (!m_pAccompaniment)
        AfxThrowMemoryException();
    m_pAccompaniment->Serialize(ar);
    m_pTrigger = new CDirectionTrack;
    if (!m_pTrigger)
        AfxThrowMemoryException();
    m_pTrigger->Serialize(ar);
    m_velocityFactor = m_pTrigger->GetPattern()->GetVelocityGain();

    if (m_fileVersion >= 7) {
        for (int i = 0; i < kStoredEffectValues; ++i)
            ar >> m_effectValues[i];
        double autoPan, low, high;
        ar >> autoPan >> low >> high;
        if (autoPan > 0.0 && autoPan < 128.0)
            m_autoPanStep = static_cast<int>(autoPan);
        if (low > -25.0 && low < 25.0)
            m_randomPitchLow = static_cast<int>(low);
        if (high > -25.0 && high < 25.0)
            m_randomPitchHigh = static_cast<int>(high);
        for (WORD& type : m_effectTypes)
            ar >> type;
    }
    if (m_fileVersion == 9) {
        CString information;
        ar >> information;
        m_information = TrackInfoBlockText(std::string(information.GetString(), information.GetLength())).c_str();
    }
    SetSwing(m_swing);
    SetTimeOffset(m_timeOffset);
}

void CTrk::SerializeSamples(CArchive& ar, CObArray& samples)
{
    if (ar.IsStoring()) {
        // While scramble on store is set, every sample is stored scrambled.
        auto markScrambled = [&](BYTE scramble) {
            for (int i = 0; m_scrambleOnStore && i < samples.GetSize(); ++i)
                if (CSample* s = static_cast<CSample*>(samples[i]))
                    s->m_scramble = scramble;
        };
        markScrambled(1);
        try {
            samples.Serialize(ar);
        } catch (...) {
            markScrambled(0);
            throw;
        }
        markScrambled(0);
        return;
    }

    DeleteSamples();
    // Only samples belong here, each once; anything else makes the file bad.
    ReadObjectArray(ar, RUNTIME_CLASS(CSample), m_samples, false);
    // The pair is known before the pan is applied, so each side keeps its own.
    if (m_samples.GetSize() == 2 && std::string(GetSample(0)->m_source).find(".left") != std::string::npos) {
        GetSample(0)->m_stereo = 1;
        GetSample(0)->m_pPartner = GetSample(1);
    }
    SetPan(m_pan);
    SetVolume(m_volume);
    SetDeck(m_deck);
    m_pTrigger->GetState().ClearState();
    m_pTrigger->GetState().SetLoaded();
}

void CTrk::SerializeInfo(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::string stored = TrackInfoStoredValue(std::string(m_information.GetString(), m_information.GetLength()));
        ar << CString(stored.data(), static_cast<int>(stored.size()));
        return;
    }
    m_informationPresent = m_effectTypes[kEffectTypes - 1];
    if ((m_fileVersion == 8 || m_fileVersion == 10) && m_informationPresent != 0) {
        CString information;
        ar >> information;
        m_information = TrackInfoBlockText(std::string(information.GetString(), information.GetLength())).c_str();
    }
}
