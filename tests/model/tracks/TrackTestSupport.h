#pragma once
// Shared fixture of the track model tests: a pool of their own made
// current, the level tables built, an open mixer, and archive helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/Archive.h"
#include "mfc/MemFile.h"
#include "tests/support/ArchiveLoad.h"
#include "mixer/MixerApi.h"
#include "mixer/VGlobal.h"
#include "model/SampleTables.h"
#include "model/TrkMessages.h"

namespace tracktest {

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pool.ReserveMemoryPool(16 << 20));
        m_pool.SetQuiet(1);
        m_previous = g_pCurrentPool;
        g_pCurrentPool = &m_pool;
        BuildSampleTables();
        SetTrackMessageHook([this](UINT id, const std::string& text) {
            m_messages.push_back(id);
            m_texts.push_back(text);
        });
    }
    void TearDown() override
    {
        SetTrackMessageHook(nullptr);
        g_pCurrentPool = m_previous;
        m_pool.FreeMemoryPool();
    }

    CVGlobal m_pool;
    CVGlobal* m_previous = nullptr;
    std::vector<UINT> m_messages;
    std::vector<std::string> m_texts;
};

// Bytes of an object stored through an archive.
template <class Store>
std::vector<BYTE> Stored(Store store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const DWORD length = static_cast<DWORD>(file.GetLength());
    std::vector<BYTE> bytes(length);
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

using testsupport::LoadCause;

}  // namespace tracktest
