// The handler table, kind detection and name lookup.
#include "engine/SoundFormat.h"

#include <cctype>
#include <cstring>

#include "engine/EngineText.h"
#include "engine/SoundHandlers.h"

namespace {

// Zero samples delivered, whatever count was asked for.
int SoundNoOpRead(AudioObject*, int32_t*, int) { return 0; }
// Claims the whole count as written, so a caller comparing the result with count sees no failure.
int SoundNoOpWrite(AudioObject*, const int32_t*, int count) { return count; }

const char* const kAutoNames[] = {"auto", nullptr};
const char* const kMemNames[] = {"mem", nullptr};
const char* const kAuNames[] = {"au", nullptr};
const char* const kAiffNames[] = {"aiff", "aif", nullptr};
const char* const kIrcamNames[] = {"sf", nullptr};
const char* const kWavNames[] = {"wav", nullptr};

// Matches no name in the table, so it can replace kindName only after the handler has been looked
// up.
const char kAifcKindName[] = "aifc (uncompressed)";

enum { kDetectBytes = 132 };

// The handler name for a header, or null when no magic matches.
const char* DetectName(const unsigned char* h, bool* aifc) {
    // The au magic is accepted in either byte order.
    if (std::memcmp(h, ".snd", 4) == 0 || std::memcmp(h, "dns.", 4) == 0) return "au";
    if (h[0] == 0 && std::memcmp(h + 1, "ds.", 3) == 0) return "au";
    // An IFF or RIFF file has a four-byte size after its first tag, so the form type sits at byte
    // 8.
    if (std::memcmp(h, "FORM", 4) == 0 && std::memcmp(h + 8, "AIFF", 4) == 0) return "aiff";
    // AIFC shares the aiff handler. The flag is only ever set here, so the caller must start it at
    // false.
    if (std::memcmp(h, "FORM", 4) == 0 && std::memcmp(h + 8, "AIFC", 4) == 0) {
        *aifc = true;
        return "aiff";
    }
    if (std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WAVE", 4) == 0) return "wav";
    return nullptr;
}

// The handler name of a kind code, or null for an impossible code.
const char* KindName(SoundFileKind kind, bool* aifc) {
    switch (kind) {
        case SoundKindAiff: return "aiff";
        case SoundKindWav: return "wav";
        case SoundKindAu: return "au";
        case SoundKindIrcam: return "sf";
        case SoundKindAifc: *aifc = true; return "aiff";
        // No table row carries this name, so the lookup ends in AudioUnsupportedFormat, not the
        // internal error an unknown code gives.
        case SoundKindSd2: return "sd2";
        default: return nullptr;
    }
}

}  // namespace

// The search takes the first match and stops at the row with null names, which must stay last. The
// auto row starts in SoundFileStartRead, which then swaps in the handler of the real kind.
const SoundFormat SoundFormatTable[] = {
    {kAutoNames, 2, SoundFileStartRead, SoundNoOpRead, SoundNoOp, SoundNoOp, SoundNoOpWrite, SoundNoOp},
    {kMemNames, 2, nullptr, MemRead, SoundNoOp, nullptr, MemWrite, SoundNoOp},
    {kAuNames, 2, AuStartRead, AuRead, SoundNoOp, AuStartWrite, AuWrite, AuStopWrite},
    {kAiffNames, 2, AiffStartRead, AiffRead, AiffStopRead, AiffStartWrite, AiffWrite, AiffStopWrite},
    {kIrcamNames, 2, IrcamStartRead, RawRead, SoundNoOp, IrcamStartWrite, RawWrite, SoundNoOp},
    {kWavNames, 2, WavStartRead, WavRead, SoundNoOp, WavStartWrite, WavWrite, WavStopWrite},
    {nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

AudioError SoundNoOp(AudioObject*) { return AudioOk; }

// Orders names without regard to case. A name that is a prefix of the other sorts first: "aif"
// against "AIFF" gives -1, because the terminator is below 'f'.
int SoundNameCompare(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // tolower is undefined for negative values other than EOF, hence the unsigned char cast.
        int ca = std::tolower(static_cast<unsigned char>(*a));
        int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

// Sets the handler only on a match; on failure the previous one stays in place.
AudioError FindSoundFormat(AudioObject* object) {
    if (!object || !object->kindName) return AudioInternalError;
    for (const SoundFormat* entry = SoundFormatTable; entry->names; ++entry) {
        for (const char* const* name = entry->names; *name; ++name) {
            if (SoundNameCompare(*name, object->kindName) == 0) {
                object->handler = entry;
                return AudioOk;
            }
        }
    }
    return AudioUnsupportedFormat;
}

// Settles the kind, stores its name, finds the handler by that name and passes control to its
// startRead. The name chosen is never "auto", so the call cannot come back here.
AudioError SoundFileStartRead(AudioObject* object) {
    if (!object || !object->stream) return AudioInternalError;
    object->status = AudioOk;

    bool aifc = false;
    const char* name = nullptr;
    if (object->actualKind == SoundKindMemory) {
        name = "mem";
    } else if (object->actualKind == SoundKindDetect) {
        unsigned char header[kDetectBytes];
        // All 132 bytes must arrive, so a shorter file fails even if its magic is valid.
        if (std::fread(header, 1, kDetectBytes, object->stream) != kDetectBytes) return AudioFileError;
        // Steps back over the probe so the handler reads the header from its first byte. Being
        // relative, the seek also suits a sound that begins partway into the stream.
        std::fseek(object->stream, -kDetectBytes, SEEK_CUR);
        name = DetectName(header, &aifc);
        if (!name) return AudioUnsupportedFormat;
    } else {
        name = KindName(object->actualKind, &aifc);
        if (!name) return AudioInternalError;
    }

    if (!EngineReplaceText(&object->kindName, name)) return object->status = AudioOutOfMemory;
    AudioError status = FindSoundFormat(object);
    if (status != AudioOk) return object->status = status;
    // Done after the lookup, which needed the plain "aiff"; the handler pointer is already set and
    // keeps working under the new name.
    if (aifc && !EngineReplaceText(&object->kindName, kAifcKindName)) return object->status = AudioOutOfMemory;
    // The mem row has a null startRead, so a memory object is ready at this point.
    if (!object->handler->startRead) return AudioOk;
    return object->handler->startRead(object);
}

void SoundReport(const char*) {}
void SoundWarn(const char*) {}
void SoundFail(const char*) {}
