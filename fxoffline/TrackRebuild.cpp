#include "fxoffline/TrackRebuild.h"

#include <algorithm>

#include "mfc/Exceptions.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {
// The bytes a pool can still hand out. A pool without a block of its own
// takes from the heap and has no bound but the size no pool can have.
DWORD_PTR FreeBytes(const CVGlobal& pool)
{
    if (!pool.GetFirstByte())
        return 0xFFFFFFFEu;
    DWORD_PTR free = 0;
    for (const CPoolChunk& chunk : pool.GetChunks())
        if (chunk.IsFree())
            free += chunk.GetNumBytes();
    return free;
}
}  // namespace

TrackRebuild::TrackRebuild(CTrk& track) : m_track(track), m_previousPool(g_pCurrentPool) {}

TrackRebuild::~TrackRebuild()
{
    if (!m_done)
        Abandon();
}

bool TrackRebuild::Begin(DWORD estimate)
{
    // The estimate of a size no pool can have.
    if (estimate == 0xFFFFFFFFu)
        return false;
    // A track in the shared pool is held to the same estimate: the render
    // starts only when the shared pool has room for it, so its cost stays
    // within what a pool of its own would have been granted.
    if (!m_track.OwnsPool() && g_pCurrentPool && FreeBytes(*g_pCurrentPool) < estimate)
        return false;
    if (m_track.OwnsPool() && m_track.GetPool()) {
        auto* pool = new CVGlobal;
        if (pool->ReserveMemoryPool(estimate) != 1) {
            delete pool;
            return false;
        }
        m_pool = pool;
        g_pCurrentPool = pool;
    }
    m_begun = true;
    CDirectionTrack* oldTrigger = m_track.GetTriggerPart();
    CTrack* oldAccompaniment = m_track.GetAccompaniment();
    try {
        if (oldTrigger) {
            m_trigger = new CDirectionTrack;
            if (!m_trigger || !m_trigger->GetPattern())
                AfxThrowMemoryException();
            m_trigger->CopySettings(*oldTrigger);
            m_trigger->CopyPattern(*oldTrigger);
        }
        if (oldAccompaniment) {
            m_accompaniment = new CTrack;
            if (!m_accompaniment || !m_accompaniment->GetPattern())
                AfxThrowMemoryException();
            m_accompaniment->CopySettings(*oldAccompaniment);
            m_accompaniment->CopyPattern(*oldAccompaniment);
        }
    } catch (CException* e) {
        e->Delete();
        Abandon();
        return false;
    }
    m_samples.reserve(static_cast<size_t>(m_track.GetSampleCount()));
    return true;
}

void TrackRebuild::Add(CSample* made) { m_samples.push_back(made); }

bool TrackRebuild::Keep(CSample* old)
{
    if (!old || !m_pool) {
        m_taken.push_back(old);
        m_samples.push_back(old);
        return true;
    }
    CSample* copy = old->Clone(nullptr, 0, FALSE);
    if (!copy)
        return false;
    m_samples.push_back(copy);
    return true;
}

bool TrackRebuild::KeepFrom(int first)
{
    for (int i = first; i < m_track.GetSampleCount(); ++i)
        if (!Keep(m_track.GetSample(i)))
            return false;
    return true;
}

bool TrackRebuild::IsKept(const CSample* sample) const
{
    return std::find(m_taken.begin(), m_taken.end(), sample) != m_taken.end();
}

void TrackRebuild::Commit()
{
    CObArray& samples = m_track.GetSamples();
    CObArray replaced;
    for (int i = 0; i < samples.GetSize(); ++i)
        if (!IsKept(static_cast<CSample*>(samples[i])))
            replaced.Add(samples[i]);
    m_track.ForgetSamples(replaced);
    for (int i = 0; i < replaced.GetSize(); ++i)
        delete static_cast<CSample*>(replaced[i]);
    samples.RemoveAll();
    for (CSample* sample : m_samples)
        samples.Add(sample);
    // A partner that went with the old samples is no partner any more.
    for (CSample* sample : m_samples)
        if (sample && sample->m_pPartner &&
            std::find(m_samples.begin(), m_samples.end(), sample->m_pPartner) == m_samples.end())
            sample->m_pPartner = nullptr;
    if (m_begun) {
        m_track.TakeParts(m_trigger, m_accompaniment);
        m_track.SetLoaded();
    }
    if (m_pool)
        m_track.ReplacePool(m_pool);
    g_pCurrentPool = m_previousPool;
    m_done = true;
}

void TrackRebuild::Abandon()
{
    for (CSample* sample : m_samples)
        if (!IsKept(sample))
            delete sample;
    m_samples.clear();
    delete m_trigger;
    delete m_accompaniment;
    m_trigger = nullptr;
    m_accompaniment = nullptr;
    if (m_pool) {
        m_pool->FreeMemoryPool();
        delete m_pool;
        m_pool = nullptr;
    }
    g_pCurrentPool = m_previousPool;
    m_done = true;
}
