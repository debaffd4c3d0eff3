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
const char* const kUnrecognizedText = "Unrecognized .wav file format.";

}  // namespace

// A track of no beats (or at no tempo) would have no tempo and a loop of
// hundreds of millions of ticks: refused before the track changes.
int CTrk::CreateFromWave(const char* path, WORD beats, BOOL showErrors)
{
    if (beats == 0) {
        ReportWave(showErrors, 0, "A track made from a wav file needs at least one beat.");
        return -3;
    }
    return BuildFromWave(path, beats, 0.0f, 0, showErrors);
}

int CTrk::CreateFromWaveAtTempo(const char* path, float tempo, BOOL showErrors)
{
    if (!(tempo > 0.0f) || !std::isfinite(tempo)) {
        ReportWave(showErrors, 0, "A track made from a wav file needs a tempo above 0.");
        return -3;
    }
    return BuildFromWave(path, 0, tempo, 1, showErrors);
}

void CTrk::ReportWave(BOOL showErrors, UINT id, const char* text)
{
    if (showErrors)
        ShowTrackMessage(id, text);
}

int CTrk::BuildFromWave(const char* path, WORD beats, float tempo, BOOL atTempo, BOOL showErrors)
{
    AudioObject* in = AudioObjectOpenRead(path);
    if (!in || AudioObjectGetError(in) != 0) {
        m_importLog += CString(path) + " not found.\n";
        if (!in)
            ReportWave(showErrors, 0, m_importLog.GetString());
        else
            ReportWave(showErrors, kUnrecognized, kUnrecognizedText);
        if (in)
            AudioObjectClose(in);
        return -2;
    }
    const double seconds = AudioObjectGetSeconds(in);
    const float rate = AudioObjectGetRate(in);
    const int channels = AudioObjectGetChannels(in);
    AudioObjectClose(in);
    if (rate > 44100.0f) {
        ShowTrackMessage(5076, "Unsupported Sample Rate (we only support 22050 or 44100 samples per second).");
        return -2;
    }
    const double total = seconds * 44100.0 * 2.0 * (channels > 1 ? channels : 1);
    if (!(total >= 2.0) || total > 0x7FFFFFF0 - 0x20000 || (channels != 1 && channels != 2)) {
        ReportWave(showErrors, kUnrecognized, kUnrecognizedText);
        return -2;
    }
    const DWORD bytes = static_cast<DWORD>(total);
    // Room for the sample headers and the converter's rounding besides the PCM.
    const DWORD slack = 0x10000;

    DeleteContents();
    CVGlobal* pool = nullptr;
    if (m_ownsPool) {
        std::unique_ptr<CVGlobal> fresh(new CVGlobal);
        fresh->SetQuiet(1);
        if (!fresh->ReserveMemoryPool(4096) || fresh->GetLockablePages() < bytes / 4096 + 1 + 1024 ||
            !fresh->FreeMemoryPool() || !fresh->ReserveMemoryPool(bytes + slack)) {
            ReportWave(showErrors, 845, "This wav file is too big to fit in your available RAM.");
            return -1;
        }
        pool = fresh.release();
        ReplacePool(pool);
    }
    CTrkCurrentPool useTrackPool(pool);

    CVGlobal scratch;
    scratch.SetQuiet(1);
    // A reserved pool: a movable (GAlloc) pool is not given back by
    // FreeMemoryPool outside global-memory mode.
    if (!scratch.ReserveMemoryPool(bytes + slack)) {
        ReportWave(showErrors, 845, "This wav file is too big to fit in your available RAM.");
        return -1;
    }
    DeleteSamples();
    const std::string temporary = TemporaryFilePath("temp.wav");
    const std::string left = temporary + ".left", right = temporary + ".right";
    int error = 0;
    const bool stereo = channels == 2;
    if (stereo) {
        if (SplitStereoFile(path, left.c_str(), right.c_str()) != 0) {
            ShowTrackMessage(kUnrecognized, kUnrecognizedText);
            scratch.FreeMemoryPool();
            return -2;
        }
        const bool ok = AddWaveSample(left.c_str(), scratch, 60, 0, 1, beats, tempo, atTempo, &error) &&
                        AddWaveSample(right.c_str(), scratch, 127, 198, 1, beats, tempo, atTempo, &error);
        std::remove(left.c_str());
        std::remove(right.c_str());
        if (!ok) {
            ReportWave(showErrors, 846, "Trouble opening stereo wav file.");
            scratch.FreeMemoryPool();
            return error;
        }
        GetSample(0)->m_stereo = 1;
        GetSample(0)->m_pPartner = GetSample(1);
    } else if (!AddWaveSample(path, scratch, 0, 0, 0, beats, tempo, atTempo, &error)) {
        ReportWave(showErrors, 847, "Trouble opening mono wav file.");
        scratch.FreeMemoryPool();
        return error;
    }
    scratch.FreeMemoryPool();

    // The trigger part plays key 60 for the beats (or the sample's length).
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
    const DWORD end = atTempo ? GetSample(0)->m_playTicks : static_cast<DWORD>(beats) * 480 - 1;
    pattern->WriteEvent(end, off);
    pattern->FinishTrack();
    m_pTrigger->SetLoopLengthFromPattern();
    FinishNewTrack();
    m_madeFromWave = 1;
    SetPathName(path);
    SetDeck(m_deck);
    SetBeatSync(1, m_tempo);
    m_pTrigger->SetStopLetsRing(0);
    return 0;
}

// Loads one file into a scratch sample, sets the track's tempo from it and
// keeps a clone in the track's pool.
BOOL CTrk::AddWaveSample(const char* file, CVGlobal& scratch, BYTE key, BYTE basePan, BOOL useKeys, WORD beats,
                         float tempo, BOOL atTempo, int* error)
{
    CWaveSample* loaded;
    {
        CTrkCurrentPool useScratch(&scratch);
        loaded = new CWaveSample;
        if (!loaded) {
            *error = -1;
            return 0;
        }
        *error = loaded->LoadWav(file);
    }
    m_importLog += loaded->GetImportLog();
    const double duration = loaded->GetDuration();
    if (*error == 0 && !(duration > 0.0))
        *error = -3;
    if (*error != 0) {
        CTrkCurrentPool useScratch(&scratch);
        delete loaded;
        return 0;
    }
    // The first sample sets the tempo: given, or the beats over its length.
    if (m_samples.GetSize() == 0)
        m_tempo = m_buildTempo = atTempo ? tempo : static_cast<float>(std::floor(beats * 60.0 / duration + 0.5));
    loaded->SetTempo(m_tempo, 480, 1);
    loaded->m_marker = CSample::kMarker;
    CSample* clone = loaded->Clone(nullptr, 0, 0);
    {
        CTrkCurrentPool useScratch(&scratch);
        delete loaded;
    }
    if (!clone) {
        *error = -1;
        return 0;
    }
    if (useKeys) {
        clone->SetKeyRange(key, key);
        clone->m_basePan = basePan;
    }
    m_samples.Add(clone);
    return 1;
}

int CTrk::SplitStereoFile(const char* input, const char* left, const char* right)
{
    const char* const paths[3] = {input, left, right};
    for (int i = 0; i < 3; ++i)
        if (!paths[i]) {
            ShowTrackMessageArg(844, "Stereo Wav file error %d", i + 1);
            return 6;
        }
    AudioObject* in = AudioObjectOpenRead(input);
    if (!in || AudioObjectGetError(in) != 0) {
        ShowTrackMessageArg(844, "Stereo Wav file error %d", in ? 5 : 4);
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
            ShowTrackMessageArg(844, "Stereo Wav file error %d", (out[side] ? 7 : 6) + 2 * side);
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
