// The files the studio reads from its folders: the default scratch settings
// and sounds, the SWEV presets with the overdub preset and a pack, an
// offline effect and an effect chain, the usage texts of the track
// browser's Copyrights dialog and the local page shown on leaving.

#include "ArchiveFiles.h"
#include "ContentBuilder.h"
#include "DemoSounds.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPPreset.h"
#include "mfc/Archive.h"
#include "mixer/EffectChain.h"
#include "mixer/RealTimeDSPFactory.h"
#include "mixer/RealTimeDSPMaster.h"
#include "mixer/ScratchController.h"

namespace content {

namespace {

std::string WriteScratch(const std::string& root)
{
    const std::string folder = root + "/Scratch/";
    if (std::string error = MakeFolder(folder); !error.empty())
        return error;
    // The controller's factory settings, through the controller's own writer.
    CScratchController controller;
    controller.SetFactoryDefaults();
    std::string error = StoreArchiveFile(folder + "Default.scratch", [&](CArchive& ar) { controller.Serialize(ar); });
    if (error.empty())
        error = WriteStereoWav(folder + "LeftDefaultScratch.wav", LeftScratchSound());
    if (error.empty())
        error = WriteStereoWav(folder + "RightDefaultScratch.wav", RightScratchSound());
    return error;
}

// The overdub preset the preferences name: a room reverb whose decay
// follows the pad's vertical axis.
void BuildReverbPreset(CRealTimeDSPMaster& master)
{
    master.ResetAll();
    master.SetGeometry(0);
    master.SetValue(0, 1.0f);  // send
    master.SetValue(1, 0.5f);  // dry/wet
    CRealTimeDSP& reverb = master.m_slots[0];
    reverb.SetType(kEffectReverb);
    reverb.SetValue(0, 0.02f);
    reverb.SetValue(2, 0.5f);
    reverb.SetValue(3, 9000.0f);
    reverb.SetValue(4, 0.6f);
    reverb.SetMapping(2, kXYFollowY, 0.2f, 0.85f);
    master.UpdateRanges();
    for (CRealTimeDSP& slot : master.m_slots)
        slot.UpdateRanges();
}

std::string WriteSwevPresets(const std::string& root)
{
    const std::string folder = root + "/SWEV Effects/";
    if (std::string error = MakeFolder(folder); !error.empty())
        return error;
    if (WriteFactoryPresets(folder.c_str()) != kFactoryPresetCount)
        return "cannot write the factory presets into " + folder;
    CRealTimeDSPMaster reverb;
    BuildReverbPreset(reverb);
    if (!SaveRfxFile((folder + "Reverb.rfx").c_str(), &reverb))
        return "cannot write " + folder + "Reverb.rfx";
    // A pack: one preset file a line, slot by slot.
    std::string pack;
    for (int i = 0; i < kFactoryPresetCount; ++i)
        pack += std::string(FactoryPresetFileName(i)) + "\r\n";
    return WriteTextFile(folder + "Factory.pfx", pack);
}

std::string WriteOfflineEffects(const std::string& root)
{
    const std::string folder = root + "/Effects/";
    if (std::string error = MakeFolder(folder); !error.empty())
        return error;
    enum : WORD { kDelay = 4, kReverb = 5, kLowPass = 11 };
    CDSPEffect echo;
    echo.SetType(kDelay);
    echo.m_values[0] = 3;     // dotted eighth, in sixteenths
    echo.m_values[2] = 0.45;  // feedback
    std::string error = StoreArchiveFile(folder + "Demo Echo.fx", [&](CArchive& ar) { echo.Serialize(ar); });
    if (!error.empty())
        return error;

    CDSPPreset chain;
    chain.m_name = "Demo Space";
    CDSPEffect filter, room;
    filter.SetType(kLowPass);
    room.SetType(kReverb);
    room.m_values[0] = 0.4;
    chain.SetEffect(0, filter);
    chain.SetEffect(1, echo);
    chain.SetEffect(2, room);
    return StoreArchiveFile(folder + "Demo Space.mfx", [&](CArchive& ar) { chain.Serialize(ar); });
}

// The texts the Copyrights dialog shows for a track of each usage kind
// when the track comes without a License.txt of its own.
struct UsageText {
    const char* file;
    const char* text;
};

const UsageText kUsageTexts[] = {
    {"personal_use_trk_license.txt",
     "PERSONAL USE\r\n\r\n"
     "This track is for your own enjoyment. You may load it, remix it and play your\r\n"
     "mixes at home and for friends.\r\n\r\n"
     "You may not sell it, broadcast it, or publish a mix that contains it without\r\n"
     "the written permission of the people named as its copyright contacts.\r\n"},
    {"limited_use_trk_message.txt",
     "LIMITED USE\r\n\r\n"
     "This track may be used in the ways its copyright contacts describe in the\r\n"
     "track's information, and in no others. If the information does not say\r\n"
     "whether something is allowed, ask the contacts before you do it.\r\n"},
    {"production_use_trk_license.txt",
     "PRODUCTION USE\r\n\r\n"
     "This track may be used in mixes and productions of your own, including ones\r\n"
     "you publish, perform or sell, as long as the track itself is not passed on\r\n"
     "as a track or a sound file on its own.\r\n"},
};

const char kLocalPage[] =
    "<!DOCTYPE html>\r\n"
    "<html>\r\n"
    "<head><meta charset=\"utf-8\"><title>Velmaro</title></head>\r\n"
    "<body>\r\n"
    "<h1>Thank you for mixing with Velmaro</h1>\r\n"
    "<p>Your mixes are in the Mixes folder and your tracks in the Tracks folder of\r\n"
    "the studio's installation. Start the studio again to carry on where you left off.</p>\r\n"
    "<p>The demo mix and its tracks are in Mixes\\Demo Mix.mix and Tracks\\Demo.</p>\r\n"
    "</body>\r\n"
    "</html>\r\n";

std::string WriteProgramTexts(const std::string& root)
{
    const std::string program = root + "/" + kProgramFolder;
    for (const char* folder : {"/drivers", "/HTML"})
        if (std::string error = MakeFolder(program + folder); !error.empty())
            return error;
    for (const UsageText& usage : kUsageTexts) {
        const std::string error = WriteTextFile(program + "/drivers/" + usage.file, usage.text);
        if (!error.empty())
            return error;
    }
    return WriteTextFile(program + "/HTML/KorvelLocal.htm", kLocalPage);
}

}  // namespace

std::string WriteStudioFiles(const std::string& root)
{
    for (auto* part : {WriteScratch, WriteSwevPresets, WriteOfflineEffects, WriteProgramTexts}) {
        const std::string error = part(root);
        if (!error.empty())
            return error;
    }
    return "";
}

}  // namespace content
