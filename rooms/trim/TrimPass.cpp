/*
 * Runs a finished take through AutoTrimRecording into a second file, opening the take for reading
 * only. RunTrimPass creates the destination with the take's own rate, sample size and channel
 * count, runs the trim and closes both objects before it judges the outcome. Once creating the
 * destination has been tried, every failure path removes the partial file. With both settings off
 * it succeeds at once, opens nothing and leaves trimmedReady false.
 */
#include "rooms/trim/TrimPass.h"

#include <cstdio>

#include "engine/AudioObject.h"
#include "util/LevelMath.h"

namespace {

constexpr int kMessageOutOfMemory = 68;
constexpr int kMessageNoTakeFile = 69;
constexpr int kMessageCannotCreateTrimFile = 70;
constexpr int kMessageTrimFailed = 71;

TrimPassResult Outcome(int result, int message) { return {result, message, false}; }

AudioObject* CreateTrimmedFile(AudioObject* source, const std::string& path)
{
    AudioFormat* format = AudioFormatNew();
    if (!format) return nullptr;
    AudioFormatSet(format, AudioObjectGetRate(source), AudioObjectGetSampleSize(source), -1,
                   AudioObjectGetChannels(source));
    AudioObject* destination = AudioObjectCreateFile(format, path.c_str(), SoundKindWav);
    AudioFormatFree(format);
    return destination;
}

}  // namespace

// The suffix goes after the whole name, so "take.wav" gives "take.wav.trimmed.wav".
std::string TrimmedPathFor(const std::string& takePath) { return takePath + ".trimmed.wav"; }

TrimPassResult RunTrimPass(const std::string& takePath, const TrimPassSettings& settings)
{
    if (!settings.trimEnabled && !settings.gainEnabled) return Outcome(0, 0);

    AudioObject* source = AudioObjectOpenRead(takePath.c_str());
    if (!source) return Outcome(2, kMessageOutOfMemory);
    // An object can come back non-null and still carry an error, so it has to be closed on this
    // path too.
    if (const AudioError status = AudioObjectGetError(source)) {
        AudioObjectClose(source);
        if (status == AudioOutOfMemory) return Outcome(6, kMessageOutOfMemory);
        if (status == AudioFileError) return Outcome(6, kMessageNoTakeFile);
        return Outcome(6, 0);
    }

    const std::string trimmedPath = TrimmedPathFor(takePath);
    AudioObject* destination = CreateTrimmedFile(source, trimmedPath);
    if (!destination || AudioObjectGetError(destination)) {
        AudioObjectClose(destination);
        AudioObjectClose(source);
        std::remove(trimmedPath.c_str());
        return Outcome(6, kMessageCannotCreateTrimFile);
    }

    AutoTrimSettings trim{};
    // A part that is switched off passes 0.0 in place of a converted level.
    trim.threshold = settings.trimEnabled ? DbToGain(settings.thresholdDb) : 0.0;
    trim.windowSeconds = kTrimWindowSeconds;
    trim.preRollSeconds = settings.preRollSeconds;
    trim.postRollSeconds = settings.postRollSeconds;
    trim.target = settings.gainEnabled ? DbToGain(settings.gainDb) : 0.0;
    double average = 0.0;
    int result = AutoTrimRecording(source, destination, trim, &average);
    // Closed before any removal below, because Windows normally refuses to remove an open file.
    const AudioError closed = AudioObjectClose(destination);
    AudioObjectClose(source);
    // A trimmed file whose close failed is not sound enough to replace the take.
    if (result == 0 && closed != 0) result = closed;
    if (result != 0) {
        std::remove(trimmedPath.c_str());
        return Outcome(result, kMessageTrimFailed);
    }
    return {0, 0, true};
}
