// The demo loops as WAV files, and a track made from each through the
// model's own WAV-to-track path, with an information block for the track
// browser, written with the track's own writer.
#include <memory>

#include "ArchiveFiles.h"
#include "ContentBuilder.h"
#include "DemoSounds.h"
#include "common/TrackInfoBlock.h"
#include "mfc/Archive.h"
#include "model/SampleTables.h"
#include "model/Trk.h"

namespace content {

namespace {

std::string WavPath(const std::string& root, const DemoLoop& loop)
{
    return root + "/Tracks/Wav/Demo/" + loop.fileStem + ".wav";
}

// Title, author, usage (production use: the loops may go into any mix),
// the default picture and a link.
std::string InformationBlock(const DemoLoop& loop)
{
    const std::string link = std::string("https://example.com/velmaro/demo/") + loop.fileStem;
    return ScrambleTrackInfo(ComposeTrackInfoText({
        {'T', loop.title},
        {'A', "The Velmaro Studio Team"},
        {'P', "Velmaro demo content: free to use in your mixes"},
        {'R', "Synthesized by the Velmaro content builder"},
        {'Q', "A demo loop at 120 BPM. Use it in any mix you make."},
        {'L', "U"},
        {'G', "!!#5"},
        {'Z', link},
    }));
}

}  // namespace

std::string WriteDemoLoops(const std::string& root)
{
    if (std::string error = MakeFolder(root + "/Tracks/Wav/Demo"); !error.empty())
        return error;
    for (const DemoLoop& loop : DemoLoops()) {
        const std::string error = WriteStereoWav(WavPath(root, loop), loop.make());
        if (!error.empty())
            return error;
    }
    return "";
}

std::string WriteDemoTracks(const std::string& root)
{
    if (std::string error = MakeFolder(root + "/Tracks/Demo"); !error.empty())
        return error;
    // The samples take their pan positions from the level tables, which the
    // studio builds at start-up.
    BuildSampleTables();
    for (const DemoLoop& loop : DemoLoops()) {
        std::unique_ptr<CTrk> track(new CTrk);
        const std::string wav = WavPath(root, loop);
        if (track->CreateFromWave(wav.c_str(), static_cast<WORD>(4 * loop.bars), 0) != 0)
            return "cannot make a track of " + wav;
        track->SetTitle(loop.title);
        const std::string block = InformationBlock(loop);
        if (block.empty())
            return std::string("the information of ") + loop.fileStem + " does not fit";
        track->SetInformation(block.c_str());
        const std::string path = root + "/Tracks/Demo/" + loop.fileStem + ".trk";
        const std::string error = StoreArchiveFile(path, [&](CArchive& ar) { track->Serialize(ar); });
        if (!error.empty())
            return error;
    }
    return "";
}

}  // namespace content
