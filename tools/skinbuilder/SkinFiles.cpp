/*
 * Encodes the finished art into files held in memory and writes them to disk as a separate step,
 * so a caller can check the encoded bytes before any file is replaced. One palette is built first
 * and shared by the 8-bit outputs; the 16-bit and 24-bit ones are encoded without it.
 */
#include "SkinFiles.h"

#include "HelpText.h"
#include "Palette.h"

#include <sstream>

namespace skin {

namespace {

// Pictures go in table order, each with the top left corner of its rectangle. The right and bottom
// edges are not passed on, so a picture's size has to come from its art.
Bytes Container(const std::vector<Item>& table, int depth, Palette* palette) {
    std::vector<KdfItem> items;
    items.reserve(table.size());
    for (const Item& it : table) items.push_back({it.name, it.rect.left, it.rect.top, EncodeBmp(it.art, depth, palette)});
    return WriteKdf(items);
}

// Room names are quoted so that a comma in one does not split the column. Names and roles go out
// bare and must therefore hold no commas.
std::string Manifest(const std::vector<Item>& table) {
    std::ostringstream out;
    out << "item,name,room,left,top,right,bottom,keyed,role\n";
    for (const Item& it : table)
        out << it.number << ',' << it.name << ",\"" << it.room << "\"," << it.rect.left << ',' << it.rect.top << ','
            << it.rect.right << ',' << it.rect.bottom << ',' << (it.keyed ? 1 : 0) << ',' << it.role << '\n';
    return out.str();
}

}  // namespace

SkinFiles EncodeSkin(const SkinArt& art, const std::vector<Item>& fxRoom, const std::vector<Item>& fxPictures) {
    std::vector<const Canvas*> pictures;
    // The main items and the splash picture alone choose the palette. FX and editor art has no say
    // in it and is encoded at 8 bits against colours picked for those pictures.
    for (const Item& it : art.items) pictures.push_back(&it.art);
    pictures.push_back(&art.splash);
    Palette palette(pictures);
    SkinFiles f;
    f.kdf8 = Container(art.items, 8, &palette);
    f.kdf16 = Container(art.items, 16, nullptr);
    f.kdf24 = Container(art.items, 24, nullptr);
    f.splash = EncodeBmp(art.splash, 8, &palette);
    f.credits = EncodeBmp(art.credits, 24, nullptr);
    f.help = HelpFileText();
    f.manifest = Manifest(art.items);
    f.dsp8 = Container(fxRoom, 8, &palette);
    f.fx8 = Container(fxPictures, 8, &palette);
    f.dspManifest = Manifest(fxRoom);
    f.fxManifest = Manifest(fxPictures);
    f.editor8 = Container(art.editor, 8, &palette);
    f.editor16 = Container(art.editor, 16, nullptr);
    f.editor24 = Container(art.editor, 24, nullptr);
    f.editorManifest = Manifest(art.editor);
    return f;
}

// Stops at the first failure and leaves the files already written in place, so a failed run can
// end with new and old files side by side.
bool WriteSkin(const SkinFiles& f, const std::string& folder, std::string& error) {
    const std::pair<const char*, const Bytes*> binaries[] = {
        {"qen5_8.kdf", &f.kdf8}, {"qen5_16.kdf", &f.kdf16}, {"qen5_24.kdf", &f.kdf24},
        {"splash.bmp", &f.splash}, {"CreditsVelmaro.bmp", &f.credits}, {"DSP8.kdf", &f.dsp8}, {"fx8.kdf", &f.fx8},
        {"editor8.kdf", &f.editor8}, {"editor16.kdf", &f.editor16}, {"editor24.kdf", &f.editor24}};
    for (auto [name, bytes] : binaries)
        if (!WriteFileSafely(folder + "/" + name, *bytes, error)) return false;
    const std::pair<const char*, const std::string*> texts[] = {{"ehelp.txt", &f.help}, {"qen5_manifest.csv", &f.manifest},
                                                                {"DSP_manifest.csv", &f.dspManifest},
                                                                {"fx_manifest.csv", &f.fxManifest},
                                                                {"editor_manifest.csv", &f.editorManifest}};
    for (auto [name, text] : texts)
        if (!WriteFileSafely(folder + "/" + name, Bytes(text->begin(), text->end()), error)) return false;
    return true;
}

}  // namespace skin
