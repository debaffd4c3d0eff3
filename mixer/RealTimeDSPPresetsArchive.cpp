// CRealTimeDSPPresets::Serialize: the SWEV bank record inside a mix.
//   WORD version (2), int current index, the presets (count, then each with
//   its class tag and .rfx layout), the automation (count and raw DWORDs),
//   and, from version 2, the slot names.
#include "mixer/RealTimeDSPPresets.h"

#include <memory>
#include <vector>

#include "mixer/LockedDWordArray.h"
#include "mixer/RealTimeDSPRecord.h"

namespace {

const WORD kBankVersion = 2;

// A bank read from an archive, held apart until the whole record is in.
struct BankRecord {
    int currentIndex = 0;
    std::vector<std::unique_ptr<CRealTimeDSPMaster>> masters;
    CLockedDWordArray recording;
    CStringArray names;
    bool hasNames = false;
};

void ReadBankRecord(CArchive& ar, BankRecord& bank) {
    WORD version = 0;
    ar >> version;
    if (version > kBankVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> bank.currentIndex;
    // One object at a time: a corrupt count ends at the end of the archive.
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CRealTimeDSPMaster));
        if (!object) AfxThrowArchiveException(CArchiveException::badIndex);
        // A reference back to a preset already read would put one object in
        // two slots (and free it twice): such a record is refused.
        for (const auto& master : bank.masters)
            if (master.get() == object) AfxThrowArchiveException(CArchiveException::badIndex);
        bank.masters.emplace_back(static_cast<CRealTimeDSPMaster*>(object));
    }
    bank.recording.Serialize(ar);
    if (version > 1) {
        LoadStringArray(ar, bank.names);
        bank.hasNames = true;
    }
}

}  // namespace

void CRealTimeDSPPresets::StoreBank(CArchive& ar) {
    ar << kBankVersion;
    ar << m_currentIndex;
    ar.WriteCount(static_cast<DWORD>(m_masters.GetSize()));
    for (int i = 0; i < m_masters.GetSize(); ++i) ar.WriteObject(m_masters[i]);
    m_pMain->Serialize(ar);
    StoreStringArray(ar, m_slotNames);
}

// The bank in memory is replaced only once the whole record has been read.
void CRealTimeDSPPresets::LoadBank(CArchive& ar) {
    BankRecord bank;
    ReadBankRecord(ar, bank);

    UnloadAll();
    // The mixer has 12 preset tables; presets beyond the twelfth are dropped.
    if (bank.masters.size() > kDSPPresetSlots) bank.masters.resize(kDSPPresetSlots);
    for (auto& master : bank.masters) {
        // Their pool state went with the pool: LoadIntoMixer allocates it again.
        for (CRealTimeDSP& slot : master->m_slots) slot.ClearBuffers();
        m_masters.Add(master.release());
    }
    m_presetCount = m_masters.GetSize();
    m_currentIndex = bank.currentIndex;
    m_pCurrent = nullptr;
    FxTriplesTo(FxTriplesFrom(bank.recording), *m_pMain);
    if (bank.hasNames) {
        m_slotNames.RemoveAll();
        for (int i = 0; i < bank.names.GetSize() && i < kDSPPresetSlots; ++i) m_slotNames.Add(bank.names[i]);
        m_slotNames.SetSize(kDSPPresetSlots);
    }
    LoadAllIntoMixer();
}

void CRealTimeDSPPresets::Serialize(CArchive& ar) {
    // A failure leaves the bank as it was and goes on to the caller, so the
    // document reports it.
    if (ar.IsStoring()) StoreBank(ar);
    else LoadBank(ar);
    if (m_presetCount < kDSPPresetSlots) LoadSlots();
    // Once the bank is whole again, so that every empty slot is there to be
    // disabled.
    if (ar.IsLoading()) DisableEmptySlots();
}
