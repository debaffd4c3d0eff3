#pragma once
// The shell fixture with a synthesizer, the mixer and a song that has a
// recorded performance, for the exporters and the Export Mix command.
#include <string>
#include <vector>

#include "mixer/Synth.h"
#include "tests/app/ShellFixture.h"

class ExportFixture : public ShellFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Deck 0 gets a test track; the performance sets it going with state
    // (playing, or playing and latched) at tick 0 and ends at endTick.
    void RecordDeckPerformance(WORD state, DWORD endTick);
    // The performance settings' rate and synthesis loop the studio runs with.
    void SetStudioMixer(bool rate44k, bool mmx);
    std::string Path(const char* name) const { return m_dir + "\\" + name; }

    CSynth m_synth;
    std::string m_dir;
};

std::vector<unsigned char> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
