// Writes the fuzzers' seed corpora with the project's own writers:
//   make_fuzz_seeds <folder>
// makes <folder>/<target>/ for each target, each seed carrying the mode
// byte its target reads first. Sound files written by sox are added by
// tools/fuzz.sh.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DocumentSeeds.h"
#include "FuzzArchiveGraph.h"
#include "MixSeeds.h"
#include "engine/AudioObject.h"
#include "engine/G72x.h"
#include "mixer/RealTimeDSPFactory.h"
#include "mixer/RealTimeDSPPool.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/ScratchSettings.h"
#include "tests/mixer/fx/ServiceFakes.h"

namespace fs = std::filesystem;

namespace {

// Every seed is built in memory as this one byte vector, so a mode byte can be put in front and a
// half cut off before Put writes it.
typedef std::vector<uint8_t> Bytes;

// Set once by main before any seed function runs. Put and PresetSeeds build their paths from it,
// so neither may be called earlier.
std::string g_root;

// Creates the target's folder on demand, so a new target needs no other setup. The temporary
// stream is closed at the end of the statement, and a second seed with the same target and name
// replaces the first.
void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(g_root + "/" + target);
    std::ofstream(g_root + "/" + target + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as no bytes, which SoundSeeds takes as a seed to skip.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes WithMode(uint8_t mode, const Bytes& body) {
    Bytes out{mode};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The peak of 1.5e9 stays below the 32-bit limit of about 2.147e9, and shifted right by 16 it is
// about 22888, which fits 16 bits. The channel changes the step, 0.07 for channel 0 and 0.12 for
// channel 1, so swapped channels give different data.
int32_t Tone(int n, int channel) {
    return static_cast<int32_t>(std::lround(1.5e9 * std::sin(n * (0.07 + 0.05 * channel))));
}

// ---- sound files ----

struct SoundSeed {
    const char* name;
    SoundFileKind kind;
    // Goes into the mode byte from bit 3 up, so it must agree with the order of the fuzzer's table
    // and not with the value of SoundFileKind.
    int kindIndex;  // in the fuzzer's table of kinds
    // Bytes per sample as stored in the file, 1 to 4. The samples handed to the writer are 32-bit
    // whatever this says.
    int size;
    int style;
    int channels;
};

const SoundSeed kSoundSeeds[] = {
    {"wav8.wav", SoundKindWav, 2, 1, AudioStyleUnsigned, 1},   {"wav16.wav", SoundKindWav, 2, 2, AudioStyleSigned, 2},
    {"wav24.wav", SoundKindWav, 2, 3, AudioStyleSigned, 2},    {"wav32.wav", SoundKindWav, 2, 4, AudioStyleSigned, 1},
    {"wavulaw.wav", SoundKindWav, 2, 1, AudioStyleULaw, 1},    {"wavalaw.wav", SoundKindWav, 2, 1, AudioStyleALaw, 2},
    {"aiff8.aiff", SoundKindAiff, 1, 1, AudioStyleSigned, 1},  {"aiff16.aiff", SoundKindAiff, 1, 2, AudioStyleSigned, 2},
    {"aiff24.aiff", SoundKindAiff, 1, 3, AudioStyleSigned, 1}, {"au16.au", SoundKindAu, 3, 2, AudioStyleSigned, 2},
    {"au8.au", SoundKindAu, 3, 1, AudioStyleSigned, 1},        {"ulaw.au", SoundKindAu, 3, 1, AudioStyleULaw, 1},
    {"alaw.au", SoundKindAu, 3, 1, AudioStyleALaw, 2},         {"ircam16.sf", SoundKindIrcam, 4, 2, AudioStyleSigned, 2},
    {"ircam32.sf", SoundKindIrcam, 4, 4, AudioStyleSigned, 1},
};

// Returns no bytes when the object cannot be made for this format, and the caller then leaves the
// seed out.
Bytes WriteSound(const SoundSeed& seed, const std::string& scratch) {
    AudioFormat format{11025.0f, static_cast<int16_t>(seed.size), seed.style, seed.channels};
    AudioObject* object = AudioObjectCreateFile(&format, scratch.c_str(), seed.kind);
    if (!object || AudioObjectGetError(object) != AudioOk) {
        AudioObjectClose(object);
        return {};
    }
    // 300 frames, interleaved. The count passed to the writer is of samples and not frames, so a
    // stereo seed passes 600.
    std::vector<int32_t> samples;
    for (int n = 0; n < 300; ++n)
        for (int c = 0; c < seed.channels; ++c) samples.push_back(Tone(n, c));
    int written = 0;
    AudioObjectWrite(object, samples.data(), static_cast<int>(samples.size()), &written);
    // Closed before the file is read back, so that the bytes are those of a finished file. The
    // next seed writes to the same scratch path.
    AudioObjectClose(object);
    return ReadFile(scratch);
}

// Codes of a tone through an encoder, packed low bits first as au keeps them.
Bytes EncodeTone(int (*encode)(int, int, G72xState*), int bits, int samples) {
    G72xState state;
    G72xInitState(&state);
    Bytes out;
    uint32_t buffer = 0;
    int count = 0;
    for (int n = 0; n < samples; ++n) {
        // The new code goes above the bits still waiting. With 3-bit codes the third brings the
        // count to 9: one byte leaves with two whole codes and the low two bits of the third, and
        // one bit stays for the next byte.
        buffer |= static_cast<uint32_t>(encode(Tone(n, 0) >> 16, G72xLinear, &state)) << count;
        count += bits;
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            count -= 8;
        }
    }
    // Fewer than 8 waiting bits would be dropped here. The 400 samples SoundSeeds asks for leave
    // none: 3, 4 and 5 bits a code make 150, 200 and 250 whole bytes.
    return out;
}

// High byte first, the order of an au header.
void Be32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

Bytes AdpcmAu(uint32_t encoding, const Bytes& codes) {
    Bytes b = {'.', 's', 'n', 'd'};
    // Offset of the sound data: the four magic bytes and six 32-bit words, annotation included,
    // make 28. A longer annotation must raise this number too.
    Be32(b, 28);
    Be32(b, static_cast<uint32_t>(codes.size()));
    Be32(b, encoding);
    Be32(b, 8000);
    Be32(b, 1);
    Be32(b, 0);  // annotation
    b.insert(b.end(), codes.begin(), codes.end());
    return b;
}

// Each sound file is written once and stored under several mode bytes, so that every way the
// target opens a file starts from valid data.
void SoundSeeds(const std::string& scratch) {
    for (const SoundSeed& seed : kSoundSeeds) {
        const Bytes file = WriteSound(seed, scratch);
        if (file.empty()) continue;
        const std::string name = seed.name;
        Put("sound_file", name + ".path", WithMode(0, file));
        Put("sound_file", name + ".stream", WithMode(1, file));
        Put("sound_file", name + ".update", WithMode(3, file));
        Put("sound_file", name + ".seek", WithMode(5, file));
        // The low three bits hold the mode and the kind sits above them: a WAV file, kind 2, gets
        // 6 | 2 << 3 = 22 here and 18 in the next seed.
        Put("sound_file", name + ".kind", WithMode(static_cast<uint8_t>(6 | seed.kindIndex << 3), file));
        Put("sound_file", name + ".stream-kind", WithMode(static_cast<uint8_t>(2 | seed.kindIndex << 3), file));
        Put("sound_file", name + ".truncated", WithMode(0, Bytes(file.begin(), file.begin() + file.size() / 2)));
        // A WAV file made a track: the first byte is the beat count.
        if (seed.kind == SoundKindWav) Put("wave_track", name, WithMode(4, file));
    }
    // The bit width must be that of the encoder's codes, because EncodeTone shifts by it when
    // packing, and the encoding number must name the same coder in the header.
    const struct {
        const char* name;
        uint32_t encoding;
        int (*encode)(int, int, G72xState*);
        int bits;
    } adpcm[] = {{"g721.au", 23, G721Encode, 4}, {"g723-24.au", 25, G723Encode24, 3}, {"g723-40.au", 26, G723Encode40, 5}};
    for (const auto& a : adpcm) Put("sound_file", a.name, WithMode(0, AdpcmAu(a.encoding, EncodeTone(a.encode, a.bits, 400))));
    // A memory object: rate, size, style, channels, then 16-bit stereo frames.
    Bytes memory = {4, 30, 2, 2, 2};
    for (int n = 0; n < 200; ++n)
        for (int c = 0; c < 2; ++c) {
            // Sixteen-bit samples, low byte first: 200 stereo frames make 800 bytes after the five
            // leading ones.
            const int16_t v = static_cast<int16_t>(Tone(n, c) >> 16);
            memory.push_back(static_cast<uint8_t>(v));
            memory.push_back(static_cast<uint8_t>(v >> 8));
        }
    // Stored without WithMode, as the list already starts with a byte in the mode's place.
    Put("sound_file", "memory16", memory);
}

// ---- G.721 / G.723 code words ----

void G72xSeeds() {
    const struct {
        const char* name;
        uint8_t rate;
        int (*encode)(int, int, G72xState*);
    } rates[] = {{"g721", 0, G721Encode}, {"g723-24", 1, G723Encode24}, {"g723-40", 2, G723Encode40}};
    for (const auto& r : rates) {
        // Each rate starts from a fresh state, since the coder adapts as it runs and codes only
        // make sense from the state they began with.
        G72xState state;
        G72xInitState(&state);
        Bytes codes;
        // One code to a byte, unlike the packed codes EncodeTone makes for au files.
        for (int n = 0; n < 500; ++n) codes.push_back(static_cast<uint8_t>(r.encode(Tone(n, 1) >> 16, G72xLinear, &state)));
        // The rate takes the low two bits and the coding the two above: rate 2 with coding 3 gives
        // 14. The codes themselves are the same for all four codings.
        for (uint8_t coding = 0; coding < 4; ++coding)
            Put("g72x", std::string(r.name) + "-coding" + std::to_string(coding),
                WithMode(static_cast<uint8_t>(r.rate | coding << 2), codes));
    }
}

// ---- archives ----

Bytes Store(const std::function<void(CArchive&)>& store) { return StoredBytes(store); }

void ArchiveSeeds() {
    fuzzgraph::CFuzzNode* root = fuzzgraph::BuildSampleGraph();
    // The same pointer is stored twice, so a reader also meets an object it has already seen.
    const Bytes graph = Store([&](CArchive& ar) { ar << root << root; });
    Put("archive", "graph", WithMode(0, graph));
    // The bits above the low two choose something besides the mode, so the same graph is read
    // under mode byte 4 as well as 0.
    Put("archive", "graph-small-buffer", WithMode(0 | 1 << 2, graph));
    Put("archive", "node", WithMode(1, Store([&](CArchive& ar) { ar << root; })));
    // The 70000 characters and the count 0x12345 (74565) are both past 65535, so the stream holds
    // lengths that do not fit 16 bits beside short ones.
    Put("archive", "text", WithMode(2, Store([](CArchive& ar) {
            ar << CString("counted") << CString('y', 70000);
            ar.WriteCount(3);
            ar.WriteString("a line\r\n");
            ar.Write("12345", 5);
            ar.WriteCount(0x12345);
            ar.WriteString("last\n");
        })));
    // The string of 260 characters is too long for a one-byte length. Strings and objects share
    // one stream, so a misread string length also upsets the objects after it.
    Put("archive", "strings-then-objects", WithMode(3 | 3 << 2, Store([&](CArchive& ar) {
            CStringArray array;
            array.Add("first");
            array.Add(CString('z', 260));
            array.Serialize(ar);
            CStringList list;
            list.AddTail("head");
            list.Serialize(ar);
            ar << root->m_children[0] << root;
        })));
    // Comes last because the stores above still walk the nodes through root.
    fuzzgraph::FreeAll();
}

// ---- effect presets and the bank record ----

std::string g_presetFolder;

// Answers only the question for the preset folder and gives the caller's default for the rest, so
// no settings of the machine reach the seeds.
CString PresetSetting(LPCTSTR subkey, LPCTSTR value, LPCTSTR def) {
    if (std::string(subkey) == "SWEV Prompt" && std::string(value) == "Directory") return CString(g_presetFolder.c_str());
    return CString(def);
}

// A fixed time, so that the clock adds no difference between runs.
DWORD Clock() { return 1000; }

void PresetSeeds() {
    // The folder is named, made and filled before ReloadSlots below, which gets its path through
    // PresetSetting. It lies under the output root and stays there afterwards.
    g_presetFolder = g_root + "/rfx/";
    fs::create_directories(g_presetFolder);
    WriteFactoryPresets(g_presetFolder.c_str());

    AttachFakeServices();
    // The size is set before the pool is renewed, and both come before the bank is made.
    g_SWEVPoolSize = 0x500000;
    FxPoolRenew(&g_SWEVPool);
    SetDSPPresetEnvironment(DSPPresetEnvironment{PresetSetting, nullptr, Clock});
    auto* bank = new CRealTimeDSPPresets;
    bank->ReloadSlots();
    Put("bank_record", "factory", Store([&](CArchive& ar) { bank->Serialize(ar); }));
    // With automation: on, pad moves, off.
    FxTriplesTo({{0, 0, 3}, {100, 0x00640032, 0}, {250, 0x01000200, 0}, {400, 0, 0}}, bank->GetMainRecording());
    Put("bank_record", "factory-automation", Store([&](CArchive& ar) { bank->Serialize(ar); }));
    bank->UnloadAll();
    delete bank;
    // Takes the local callbacks out again once the bank is gone.
    SetDSPPresetEnvironment(DSPPresetEnvironment{});
}

// ---- scratch settings ----

void ScratchSeeds() {
    ScratchSettings settings;
    Put("scratch", "factory", Store([&](CArchive& ar) { settings.Serialize(ar); }));
    // Sets the fields away from the factory values just stored, so the two seeds differ in more
    // than the text.
    settings.useTrackSample = 0, settings.startMode = 3, settings.captureGain = 1.0, settings.monoOutput = 1;
    settings.bufferTicks = 960, settings.bufferAgeTicks = 1920, settings.startUpRate = 2048, settings.pitchQuantum = 0;
    settings.description = "Captured, loudest part, mono";
    Put("scratch", "capture-mono", Store([&](CArchive& ar) { settings.Serialize(ar); }));
    // A version 2 file: without the volume at the end.
    Bytes old = Store([&](CArchive& ar) { settings.Serialize(ar); });
    // Serialize takes no version to write, so the current form is patched: the version at the
    // start and the volume at the end. A change at either end of the layout must be matched here.
    old[0] = 2;
    old.resize(old.size() - 2);
    Put("scratch", "version2", old);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    g_root = argv[1];
    fs::create_directories(g_root);
    const std::string scratch = g_root + "/scratch.snd";
    SoundSeeds(scratch);
    // Removed only after all sound seeds are done, since each of them writes and reads this file.
    // It is no seed and must not stay among the target folders.
    fs::remove(scratch);
    G72xSeeds();
    ArchiveSeeds();
    PresetSeeds();
    ScratchSeeds();
    // Both mix targets start from the same documents. The list is empty when the pool for building
    // them cannot be reserved, and then neither gets a mix seed.
    for (const auto& [name, bytes] : MixSeedFiles()) {
        Put("mix", name, bytes);
        Put("mix_play", name, bytes);
    }
    for (const DocumentSeed& seed : DocumentSeedFiles())
        Put(seed.target, seed.name, seed.bytes);
    return 0;
}
