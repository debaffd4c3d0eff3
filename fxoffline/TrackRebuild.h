#pragma once
// A track rebuilt by a render, kept apart until it is complete. A track that
// owns a pool gets one new pool, made current while the render runs; the
// pattern parts are rebuilt in the current pool and the render adds the new
// samples. Commit installs it all and lets the old samples, parts and pool
// go; a rebuild dropped without Commit leaves the track exactly as it was.
#include <vector>

#include "mfc/WinTypes.h"

class CDirectionTrack;
class CSample;
class CTrack;
class CTrk;
class CVGlobal;

class TrackRebuild {
public:
    explicit TrackRebuild(CTrk& track);
    ~TrackRebuild();
    TrackRebuild(const TrackRebuild&) = delete;
    TrackRebuild& operator=(const TrackRebuild&) = delete;

    // The pool switch (only for a track that owns a pool: a new pool of
    // estimate bytes, made current) and the parts rebuilt in the current
    // pool. False when either fails: nothing of the track has changed.
    bool Begin(DWORD estimate);
    // The new parts (after Begin).
    CDirectionTrack* Trigger() const { return m_trigger; }
    CTrack* Accompaniment() const { return m_accompaniment; }

    // Appends a new sample made in the current pool; it is the rebuild's.
    void Add(CSample* made);
    // Appends one of the track's samples as it is: copied into the new pool
    // when there is one, else taken over. False when the copy cannot be made.
    bool Keep(CSample* old);
    // Keeps the track's samples from index first on.
    bool KeepFrom(int first);
    int Count() const { return static_cast<int>(m_samples.size()); }
    CSample* Sample(int i) const { return m_samples[i]; }

    // Installs the new parts and samples in the track; the old ones are
    // deleted, the old pool handed over, and the pool that was current
    // before Begin is current again.
    void Commit();

private:
    void Abandon();
    bool IsKept(const CSample* sample) const;

    CTrk& m_track;
    CVGlobal* m_previousPool;
    CVGlobal* m_pool = nullptr;
    CDirectionTrack* m_trigger = nullptr;
    CTrack* m_accompaniment = nullptr;
    std::vector<CSample*> m_samples;
    std::vector<CSample*> m_taken;  // the track's own samples taken over unchanged
    bool m_begun = false;
    bool m_done = false;
};
