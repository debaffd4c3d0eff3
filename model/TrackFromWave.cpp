// Building a track from a WAV file: one sample (two for a stereo file) and a
// one-note trigger pattern that plays it whole.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/AudioCopy.h"
#include "engine/AudioFormat.h"
#include "engine/AudioObject.h"
#include "mfc/Exceptions.h"
#include "mixer/VGlobal.h"
#include "model/SampleWaveBuilt.h"
#include "model/TemporaryFiles.h"
#include "model/Trk.h"
#include "model/TrkCurrentPool.h"
#include "model/TrkMessages.h"

namespace {

constexpr UINT kUnrecognized = 157;
constexpr UINT kStereoFileError = 844;
constexpr UINT kTooBigForMemory = 845;
constexpr UINT kStereoNotOpened = 846;
constexpr UINT kMonoNotOpened = 847;
constexpr UINT kUnsupportedRate = 5076;
constexpr UINT kNoBeats = 5077;
constexpr UINT kNoTempo = 5078;

// Room in a pool for the sample headers and the converter's rounding
// besides the PCM.
constexpr DWORD kWaveSlack = 0x10000;

}  // namespace

// A track of no beats (or at no tempo) would have no tempo and a loop of
// hundreds of millions of ticks: refused before the track changes.
int CTrk::CreateFromWave(const char* path, WORD beats, BOOL showErrors)
{
    if (beats == 0) {
        ReportWave(showErrors, kNoBeats);
        return -3;
    }
    return BuildFromWave(path, {beats, 0.0f, 0, showErrors});
}

int CTrk::CreateFromWaveAtTempo(const char* path, float tempo, BOOL showErrors)
{
    if (!(tempo > 0.0f) || !std::isfinite(tempo)) {
        ReportWave(showErrors, kNoTempo);
        return -3;
    }
    return BuildFromWave(path, {0, tempo, 1, showErrors});
}

void CTrk::ReportWave(BOOL showErrors, UINT id)
{
    if (showErrors)
        ShowTrackMessage(id);
}

int CTrk::BuildFromWave(const char* path, const WaveRequest& request)
{
    DWORD bytes = 0;
    bool stereo = false;
    int result = ProbeWaveFile(path, request.showErrors, &bytes, &stereo);
    if (result == 0)
        result = MakeWavePool(bytes, request.showErrors);
    CTrkCurrentPool useTrackPool(m_ownsPool ? m_pPool : nullptr);
    if (result == 0)
        result = LoadWaveSamples(path, stereo, bytes, request);
    if (result == 0)
        result = InstallWavePattern(request);
    if (result != 0)
        return result;
    m_madeFromWave = 1;
    SetPathName(path);
    SetDeck(m_deck);
    SetBeatSync(1, m_tempo);
    m_pTrigger->SetStopLetsRing(0);
    return 0;
}

// Opens the file through the engine for its length, rate and channels; the
// bytes its PCM takes at 44,100 Hz 16-bit.
int CTrk::ProbeWaveFile(const char* path, BOOL showErrors, DWORD* bytes, bool* stereo)
{
    AudioObject* in = AudioObjectOpenRead(path);
    if (!in || AudioObjectGetError(in) != 0) {
        m_importLog += CString(path) + " not found.\n";
        if (!in && showErrors)
            ShowTrackText(m_importLog.GetString());
        else if (in)
            ReportWave(showErrors, kUnrecognized);
        if (in)
            AudioObjectClose(in);
        return -2;
    }
    const double seconds = AudioObjectGetSeconds(in);
    const float rate = AudioObjectGetRate(in);
    const int channels = AudioObjectGetChannels(in);
    AudioObjectClose(in);
    if (rate > 44100.0f) {
        ShowTrackMessage(kUnsupportedRate);
        return -2;
    }
    const double total = seconds * 44100.0 * 2.0 * (channels > 1 ? channels : 1);
    if (!(total >= 2.0) || total > 0x7FFFFFF0 - 0x20000 || (channels != 1 && channels != 2)) {
        ReportWave(showErrors, kUnrecognized);
        return -2;
    }
    *bytes = static_cast<DWORD>(total);
    *stereo = channels == 2;
    return 0;
}

// Empties the track and, when it keeps its own pool, gives it a fresh one
// with room for the file.
int CTrk::MakeWavePool(DWORD bytes, BOOL showErrors)
{
    DeleteContents();
    if (!m_ownsPool)
        return 0;
    std::unique_ptr<CVGlobal> fresh(new CVGlobal);
    fresh->SetQuiet(1);
    if (!fresh->ReserveMemoryPool(4096) || fresh->GetLockablePages() < bytes / 4096 + 1 + 1024 ||
        !fresh->FreeMemoryPool() || !fresh->ReserveMemoryPool(bytes + kWaveSlack)) {
        ReportWave(showErrors, kTooBigForMemory);
        return -1;
    }
    ReplacePool(fresh.release());
    return 0;
}

// Loads the file (its two sides for a stereo file) through a scratch pool
// and keeps clones of the samples in the track's pool.
int CTrk::LoadWaveSamples(const char* path, bool stereo, DWORD bytes, const WaveRequest& request)
{
    CVGlobal scratch;
    scratch.SetQuiet(1);
    // A reserved pool: a movable (GAlloc) pool is not given back by
    // FreeMemoryPool outside global-memory mode.
    if (!scratch.ReserveMemoryPool(bytes + kWaveSlack)) {
        ReportWave(request.showErrors, kTooBigForMemory);
        return -1;
    }
    DeleteSamples();
    int error = 0;
    if (stereo) {
        const std::string temporary = TemporaryFilePath("temp.wav");
        const std::string left = temporary + ".left", right = temporary + ".right";
        if (SplitStereoFile(path, left.c_str(), right.c_str()) != 0) {
            ShowTrackMessage(kUnrecognized);
            scratch.FreeMemoryPool();
            return -2;
        }
        const WaveSide leftSide{60, 0}, rightSide{127, 198};
        error = AddWaveSample(left.c_str(), scratch, request, &leftSide);
        if (error == 0)
            error = AddWaveSample(right.c_str(), scratch, request, &rightSide);
        std::remove(left.c_str());
        std::remove(right.c_str());
        if (error == 0) {
            GetSample(0)->m_stereo = 1;
            GetSample(0)->m_pPartner = GetSample(1);
        } else {
            ReportWave(request.showErrors, kStereoNotOpened);
        }
    } else {
        error = AddWaveSample(path, scratch, request, nullptr);
        if (error != 0)
            ReportWave(request.showErrors, kMonoNotOpened);
    }
    scratch.FreeMemoryPool();
    return error;
}

// The trigger part plays key 60 for the beats (or the sample's length).
int CTrk::InstallWavePattern(const WaveRequest& request)
{
    try {
        InstallEmptyParts();
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
    CMemMidiFile* pattern = m_pTrigger->GetPattern();
    pattern->Reset(0, 1, TICKS_PER_BEAT);
    const BYTE on[3] = {0x90, 60, 127}, off[3] = {0x80, 60, 127};
    pattern->WriteEvent(0, on);
    const DWORD end =
        request.atTempo ? GetSample(0)->m_playTicks : static_cast<DWORD>(request.beats) * 480 - 1;
    pattern->WriteEvent(end, off);
    pattern->FinishTrack();
    m_pTrigger->SetLoopLengthFromPattern();
    FinishNewTrack();
    return 0;
}

// Loads one file into a scratch sample, sets the track's tempo from it and
// keeps a clone in the track's pool (on the side's key and pan, when given).
int CTrk::AddWaveSample(const char* file, CVGlobal& scratch, const WaveRequest& request, const WaveSide* side)
{
    CWaveSample* loaded;
    int error;
    {
        CTrkCurrentPool useScratch(&scratch);
        loaded = new CWaveSample;
        if (!loaded)
            return -1;
        error = loaded->LoadWav(file);
    }
    m_importLog += loaded->GetImportLog();
    const double duration = loaded->GetDuration();
    if (error == 0 && !(duration > 0.0))
        error = -3;
    if (error != 0) {
        CTrkCurrentPool useScratch(&scratch);
        delete loaded;
        return error;
    }
    // The first sample sets the tempo: given, or the beats over its length.
    if (m_samples.GetSize() == 0)
        m_tempo = m_buildTempo = request.atTempo
                                     ? request.tempo
                                     : static_cast<float>(std::floor(request.beats * 60.0 / duration + 0.5));
    loaded->SetTempo(m_tempo, 480, 1);
    loaded->m_marker = CSample::kMarker;
    CSample* clone = loaded->Clone(nullptr, 0, 0);
    {
        CTrkCurrentPool useScratch(&scratch);
        delete loaded;
    }
    if (!clone)
        return -1;
    if (side) {
        clone->SetKeyRange(side->key, side->key);
        clone->m_basePan = side->basePan;
    }
    m_samples.Add(clone);
    return 0;
}

int CTrk::SplitStereoFile(const char* input, const char* left, const char* right)
{
    const char* const paths[3] = {input, left, right};
    for (int i = 0; i < 3; ++i)
        if (!paths[i]) {
            ShowTrackMessageArg(kStereoFileError, i + 1);
            return 6;
        }
    AudioObject* in = AudioObjectOpenRead(input);
    if (!in || AudioObjectGetError(in) != 0) {
        ShowTrackMessageArg(kStereoFileError, in ? 5 : 4);
        if (in)
            AudioObjectClose(in);
        return 6;
    }
    AudioFormat format;
    AudioFormatSet(&format, AudioObjectGetRate(in), AudioObjectGetSampleSize(in), AudioObjectGetStyle(in), 1);
    const SoundFileKind kind = AudioObjectGetFileKind(in);
    AudioObject* out[2] = {nullptr, nullptr};
    for (int side = 0; side < 2; ++side) {
        out[side] = AudioObjectCreateFile(&format, side == 0 ? left : right, kind);
        if (!out[side] || AudioObjectGetError(out[side]) != 0) {
            ShowTrackMessageArg(kStereoFileError, (out[side] ? 7 : 6) + 2 * side);
            for (AudioObject* o : out)
                if (o)
                    AudioObjectClose(o);
            AudioObjectClose(in);
            return 6;
        }
    }
    AudioError status = AudioObjectSplitStereo(in, out[0], out[1]);
    for (AudioObject* o : out) {
        const AudioError finished = AudioObjectFinishWrite(o);
        if (status == 0)
            status = finished;
        AudioObjectClose(o);
    }
    AudioObjectClose(in);
    return status;
}

int CTrk::MakeSamplePattern()
{
    CSample* first = GetSample(0);
    if (!first || !m_pTrigger)
        return 0;
    first->SetTempo(m_tempo, 480, m_sampleBits == 16);
    CMemMidiFile* pattern = m_pTrigger->GetPattern();
    pattern->Reset(0, 1, TICKS_PER_BEAT);
    const BYTE on[3] = {0x90, 60, 127}, off[3] = {0x80, 60, 127};
    pattern->WriteEvent(0, on);
    pattern->WriteEvent(first->m_playTicks, off);
    pattern->FinishTrack();
    m_pTrigger->SetLoopLengthFromPattern();
    return 1;
}
