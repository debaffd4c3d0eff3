#pragma once
// The studio without a window or a sound card, as the builder records the
// demo mix in it and the tests play it back: a song pool made current, the
// level tables, an open mixer, a synthesizer, the factory SWEV bank from a
// content root's SWEV Effects folder, and a millisecond clock the caller
// steps. One at a time; its destructor puts everything back.
#include <string>

#include "mixer/Synth.h"
#include "mixer/VGlobal.h"

namespace content {

class OfflineStudio {
public:
    explicit OfflineStudio(const std::string& contentRoot);
    ~OfflineStudio();
    OfflineStudio(const OfflineStudio&) = delete;
    OfflineStudio& operator=(const OfflineStudio&) = delete;

    bool Ready() const { return m_ready; }
    CSynth& Synth() { return m_synth; }
    // The clock the song and the SWEV bank read.
    static DWORD Now();
    static void Tick(DWORD ms = 1);

private:
    CVGlobal m_pool;
    CVGlobal* m_previousPool = nullptr;
    CSynth m_synth;
    bool m_ready = false;
};

}  // namespace content
