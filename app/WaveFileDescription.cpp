/*
 * Opens a sound file for reading, takes its figures, closes it and formats them as two lines of
 * text.
 */
#include "app/WaveFileDescription.h"

#include "engine/AudioObject.h"

CString DescribeWaveFile(const char* path)
{
    CString upper(path);
    upper.MakeUpper();
    if (upper.Find(".WAV") < 0) return CString();
    AudioObject* sound = AudioObjectOpenRead(path);
    if (!sound) return CString();
    // An object can be returned with an error set; it still has to be closed.
    if (AudioObjectGetError(sound) != 0) {
        AudioObjectClose(sound);
        return CString();
    }
    const double seconds = AudioObjectGetSeconds(sound);
    const int channels = AudioObjectGetChannels(sound);
    const double kiloHertz = AudioObjectGetRate(sound) / 1000.0;
    const int bits = AudioObjectGetSampleSize(sound) == 1 ? 8 : 16;
    const long long bytes = AudioObjectGetByteLength(sound);
    AudioObjectClose(sound);
    const char* layout = channels == 1 ? "mono" : "stereo";
    CString text;
    // Whole kilobytes decide the unit: 1,023,999 bytes show as 999 Kbytes, while 1,024,000 bytes
    // reach 1000 and show as 1.0 Meg.
    if (bytes / 1024 >= 1000)
        text.Format("A %1.1f KHz, %d-bit, %s wav file,\n%1.1f seconds long (%1.1f Meg.).", kiloHertz, bits, layout,
                    seconds, bytes / 1048576.0);
    else
        text.Format("A %1.1f KHz, %d-bit, %s wav file,\n%1.1f seconds long (%d Kbytes).", kiloHertz, bits, layout,
                    seconds, static_cast<int>(bytes / 1024));
    return text;
}
