#pragma once
// The studio's demo content and the files its folders are expected to hold,
// made with the project's own writers into a content root laid out like the
// installation's:
//
//   Tracks\Wav\Demo\<loop>.wav     the synthesized loops
//   Tracks\Demo\<loop>.trk         a track per loop, with an information block
//   Mixes\Demo Mix.mix             the loops on decks with a recorded performance,
//   Mixes\Demo Mix.bmp             the picture shown while it loads,
//   Mixes\<loop>.trk               and its tracks beside it (relative paths)
//   Scratch\Default.scratch, LeftDefaultScratch.wav, RightDefaultScratch.wav
//   SWEV Effects\                  the twelve factory presets, Reverb.rfx, Factory.pfx
//   Effects\                       an offline effect (.fx) and an effect chain (.mfx)
//   Velmaro\drivers\               the three usage texts of the track browser
//   Velmaro\HTML\KorvelLocal.htm   the local page shown on leaving
//
// Everything is made from fixed seeds: the same bytes on every build.
#include <string>
#include <vector>

namespace content {

// File names inside the content root (with "/" separators).
inline constexpr char kDemoMix[] = "Mixes/Demo Mix.mix";
inline constexpr char kDemoMixPicture[] = "Mixes/Demo Mix.bmp";
inline constexpr char kProgramFolder[] = "Velmaro";

// The Windows path the mix is saved under; its tracks lie beside it, so
// the studio finds them wherever the installation is.
inline constexpr char kDemoMixWindowsPath[] = "C:\\Velmaro\\Mixes\\Demo Mix.mix";

// The deck each demo loop plays on in the demo mix (DemoLoops() order).
extern const int kDemoDecks[];

// Builds everything under root (created when missing); "" on success, else
// what failed. Existing files are replaced.
std::string BuildContent(const std::string& root);

// The parts, each "" on success (used by BuildContent and the tests).
std::string WriteDemoLoops(const std::string& root);
std::string WriteDemoTracks(const std::string& root);
std::string WriteStudioFiles(const std::string& root);
std::string WriteDemoMix(const std::string& root);
std::string WriteMixPicture(const std::string& path);

}  // namespace content
