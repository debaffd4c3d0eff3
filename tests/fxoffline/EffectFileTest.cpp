// The .fx record and the .mfx chain: bytes written by hand from the format,
// older versions, and hostile streams refused with the record unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPPreset.h"

namespace {

using fxtest::Bytes;
using fxtest::LoadCause;
using fxtest::Stored;
using fxtest::Writer;

// Builds .fx and .mfx streams by hand, compares them with what CDSPEffect and CDSPPreset store,
// and loads them back through the same Serialize methods. FxStream turns an FxParts into one
// effect record and MfxStream wraps such records into a chain, so a mistake shared by storing and
// loading still shows. Loads run through LoadFx or LoadMfx, where -1 means the load went through
// and another number is the cause of its refusal. The hostile tests store the object before and
// after the failed load, since equal bytes show that nothing was half replaced.
struct FakeSprite : CObject {};

struct Param {
    double minimum, maximum, value;
    WORD kind, unit;
};
// What a parameter stores while no type has given it a meaning. A CDSPEffect that never had
// SetType called stores this six times, and type 17 leaves its last four parameters like this.
const Param kResetParam = {0, 1, 0, 0, 7};

struct FxParts {
    WORD version = 4;
    WORD type = 0;
    std::string name, second;
    std::vector<std::string> shorts = std::vector<std::string>(6);
    std::vector<std::string> longs = std::vector<std::string>(6);  // written from version 2 on
    std::vector<Param> params = std::vector<Param>(6, kResetParam);
    // Entries 0 to 5 count the pictures of the parameters and entry 6 those of the title. Version
    // 3 streams carry only the first six, versions 1 and 2 none.
    std::vector<WORD> pictureCounts = std::vector<WORD>(7, 0);
};

// Writes just what the parts hold, without checking them, so a test can make a malformed record by
// resizing a list or changing a number.
Bytes FxStream(const FxParts& fx)
{
    Writer w;
    w.Word(fx.version).Word(fx.type).Text(fx.name).Text(fx.second);
    w.Word((WORD)fx.shorts.size());
    for (const std::string& s : fx.shorts)
        w.Text(s);
    // Only the long names depend on the version here. The picture counts do too, but the caller
    // must size pictureCounts to match the version.
    if (fx.version >= 2) {
        w.Word((WORD)fx.longs.size());
        for (const std::string& s : fx.longs)
            w.Text(s);
    }
    // Unlike the names, the parameters have no count before them: six blocks of three doubles and
    // two words, 28 bytes each and 168 together.
    for (const Param& p : fx.params)
        w.Double(p.minimum).Double(p.maximum).Double(p.value).Word(p.kind).Word(p.unit);
    for (WORD count : fx.pictureCounts)
        w.Word(count);
    return w.bytes;
}

// The record that SetType(17) yields once the name is changed to "Fuzz". The second name keeps the
// type's own name, and the short and long names differ only at "Gain" and "Gain Ratio".
FxParts Distortion()
{
    FxParts fx;
    fx.type = 17;
    fx.name = "Fuzz";
    fx.second = "Distortion";
    fx.shorts = {"Overdrive", "Gain", "", "", "", ""};
    fx.longs = {"Overdrive", "Gain Ratio", "", "", "", ""};
    fx.params[0] = {0, 20, 8, 2, 7};
    fx.params[1] = {0, 3, 0.2, 2, 7};
    return fx;
}

int LoadFx(const Bytes& bytes, CDSPEffect& effect)
{
    return LoadCause(bytes, [&](CArchive& ar) { effect.Serialize(ar); });
}

TEST(FxFile, StoresTheRecordAsWritten)
{
    CDSPEffect effect;
    effect.SetType(17);
    effect.m_name = "Fuzz";
    // Storing must write 4 whatever version the object carries, and must leave 4 in the object as
    // well.
    effect.m_version = 2;
    FakeSprite sprite;
    effect.m_titlePictures.Add(&sprite);  // pictures are never stored
    EXPECT_EQ(Stored([&](CArchive& ar) { effect.Serialize(ar); }), FxStream(Distortion()));
    EXPECT_EQ(effect.m_version, 4);

    CDSPEffect reset;
    const Bytes bytes = Stored([&](CArchive& ar) { reset.Serialize(ar); });
    EXPECT_EQ(bytes, FxStream(FxParts()));
    // Checks the head against literal bytes: version 4, then type 0, each a word with the low byte
    // first.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{4, 0, 0, 0}));
}

TEST(FxFile, LoadsWhatItStores)
{
    CDSPEffect source;
    source.SetType(23);
    source.m_name = "Sweep Me";
    source.m_values[0] = 3.25;
    source.m_units[1] = 10;
    // A tiny number comes back equal only if the full double is stored. A float would turn it into
    // 0.
    source.m_maximums[4] = 1e-300;
    const Bytes bytes = Stored([&](CArchive& ar) { source.Serialize(ar); });

    CDSPEffect loaded;
    FakeSprite sprite;
    // The record's picture counts are 0, so a successful load has to empty lists that held sprites
    // before.
    loaded.m_titlePictures.Add(&sprite);
    loaded.m_paramPictures[2].Add(&sprite);
    ASSERT_EQ(LoadFx(bytes, loaded), -1);
    EXPECT_EQ(loaded.m_version, 4);
    EXPECT_EQ(loaded.m_type, 23);
    EXPECT_EQ(loaded.m_name, "Sweep Me");
    EXPECT_EQ(loaded.m_secondName, "Filter Sweep");
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(loaded.m_shortNames[p], source.m_shortNames[p]);
        EXPECT_EQ(loaded.m_longNames[p], source.m_longNames[p]);
        EXPECT_EQ(loaded.m_values[p], source.m_values[p]);
        EXPECT_EQ(loaded.m_minimums[p], source.m_minimums[p]);
        EXPECT_EQ(loaded.m_maximums[p], source.m_maximums[p]);
        EXPECT_EQ(loaded.m_kinds[p], source.m_kinds[p]);
        EXPECT_EQ(loaded.m_units[p], source.m_units[p]);
    }
    EXPECT_TRUE(loaded.m_titlePictures.IsEmpty());
    EXPECT_TRUE(loaded.m_paramPictures[2].IsEmpty());
}

TEST(FxFile, OlderVersionsLoad)
{
    FakeSprite title, param;
    // A list is emptied only if the stream has a count for it: version 3 has six, for the
    // parameters, so the title keeps its sprite. Version 9 is read in the version 4 layout and
    // keeps its number.
    const struct {
        WORD version;
        size_t pictureCounts;
        bool paramPicturesKept, titleKept;
    } rows[] = {
        {1, 0, true, true},
        {2, 0, true, true},
        {3, 6, false, true},
        {4, 7, false, false},
        {9, 7, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        FxParts fx = Distortion();
        fx.version = row.version;
        // Differs from every short name, so the checks can tell which of the two lists filled
        // m_longNames.
        fx.longs = {"L0", "L1", "L2", "L3", "L4", "L5"};
        fx.pictureCounts.assign(row.pictureCounts, 0);
        CDSPEffect effect;
        effect.m_titlePictures.Add(&title);
        effect.m_paramPictures[0].Add(&param);
        ASSERT_EQ(LoadFx(FxStream(fx), effect), -1);
        EXPECT_EQ(effect.m_version, row.version);
        EXPECT_EQ(effect.m_type, 17);
        EXPECT_EQ(effect.m_values[0], 8);
        if (row.version == 1) {
            EXPECT_EQ(effect.m_longNames[0], "Overdrive");  // the short names stand in
            EXPECT_EQ(effect.m_longNames[1], "Gain");
        } else {
            EXPECT_EQ(effect.m_longNames[1], "L1");
        }
        EXPECT_EQ(effect.m_paramPictures[0].GetSize(), row.paramPicturesKept ? 1 : 0);
        EXPECT_EQ(effect.m_titlePictures.GetSize(), row.titleKept ? 1 : 0);
    }
}

TEST(FxFile, SavingALoadedOldRecordWritesVersion4)
{
    FxParts old = Distortion();
    old.version = 2;
    // Version 2 ends after the parameters. Counts left here would be surplus bytes at the end of
    // the stream.
    old.pictureCounts.clear();
    CDSPEffect effect;
    ASSERT_EQ(LoadFx(FxStream(old), effect), -1);
    EXPECT_EQ(effect.m_version, 2);
    // The same content in the version 4 layout: the version word becomes 4 and seven zero picture
    // counts are added at the end.
    FxParts expected = Distortion();
    EXPECT_EQ(Stored([&](CArchive& ar) { effect.Serialize(ar); }), FxStream(expected));
}

TEST(FxFile, HostileRecordsAreRefusedAndChangeNothing)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Row {
        const char* what;
        FxParts fx;
    };
    std::vector<Row> rows;
    // Each row starts from a valid Distortion record and changes one thing, so that change alone
    // accounts for the refusal.
    auto add = [&](const char* what, auto change) {
        FxParts fx = Distortion();
        change(fx);
        rows.push_back({what, fx});
    };
    add("five short names", [](FxParts& fx) { fx.shorts.resize(5); });
    add("seven short names", [](FxParts& fx) { fx.shorts.resize(7); });
    add("no long names", [](FxParts& fx) { fx.longs.clear(); });
    // The stream really holds 65534 empty names of one length byte each, so the count is not
    // simply larger than the data behind it.
    add("a huge name count", [](FxParts& fx) { fx.shorts.resize(0xFFFE); });
    add("a sprite in a parameter list", [](FxParts& fx) { fx.pictureCounts[3] = 1; });
    add("a sprite in the title list", [](FxParts& fx) { fx.pictureCounts[6] = 2; });
    add("a version 3 sprite", [](FxParts& fx) {
        fx.version = 3;
        fx.pictureCounts = {0, 0, 0, 0, 0, 1};
    });
    add("a NaN value", [&](FxParts& fx) { fx.params[2].value = nan; });
    add("an infinite minimum", [&](FxParts& fx) { fx.params[0].minimum = -inf; });
    add("an infinite maximum", [&](FxParts& fx) { fx.params[5].maximum = inf; });

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CDSPEffect effect;
        effect.SetType(4);
        effect.m_name = "Kept";
        effect.m_version = 3;
        const Bytes before = Stored([&](CArchive& ar) { effect.Serialize(ar); });
        // Storing the bytes for the comparison has just set the version to 4. It goes back to 3 so
        // that the check after the load can tell an untouched version from one taken from a
        // version 4 stream.
        effect.m_version = 3;
        EXPECT_NE(LoadFx(FxStream(row.fx), effect), -1);
        EXPECT_EQ(effect.m_version, 3);
        EXPECT_EQ(Stored([&](CArchive& ar) { effect.Serialize(ar); }), before);
    }
}

TEST(FxFile, TruncatedRecordsAreRefusedAtEveryLength)
{
    const Bytes whole = FxStream(Distortion());
    // Stops one byte short of the whole record, which would load. Length 0 is the empty stream.
    for (size_t length = 0; length < whole.size(); ++length) {
        CDSPEffect effect;
        effect.SetType(2);
        // In MFC, 3 is CArchiveException::endOfFile, so a cut record has to fail for running out
        // of bytes and not for some content check.
        EXPECT_EQ(LoadFx(Bytes(whole.begin(), whole.begin() + (long)length), effect), 3) << length;
        EXPECT_EQ(effect.m_type, 2);
        // The value SetType(2) gives this parameter. The record has 0.2 here, so a load that wrote
        // into the effect as it read would show at the longer lengths.
        EXPECT_EQ(effect.m_values[1], 3);
    }
}

// A chain's stream: version, name, the element count, then each element
// as its class record (the first) or class reference, and its .fx stream.
Bytes MfxStream(WORD version, const std::string& name, const std::vector<Bytes>& effects, int count = -1)
{
    Writer w;
    // A count of 0 or more replaces the real number of elements, which lets a chain claim five
    // effects while four follow.
    w.Word(version).Text(name).Word((WORD)(count < 0 ? effects.size() : count));
    for (size_t i = 0; i < effects.size(); ++i) {
        // MFC writes a new class as 0xFFFF, the schema, the name's length and the name. Later
        // objects of that class carry only 0x8000 plus the class's index, which is 1 here.
        if (i == 0)
            w.Word(0xFFFF).Word(4).Word(10).Raw(Bytes{'C', 'D', 'S', 'P', 'E', 'f', 'f', 'e', 'c', 't'});
        else
            w.Word(0x8001);
        w.Raw(effects[i]);
    }
    return w.bytes;
}

int LoadMfx(const Bytes& bytes, CDSPPreset& chain)
{
    return LoadCause(bytes, [&](CArchive& ar) { chain.Serialize(ar); });
}

TEST(MfxFile, NewChainIsStoredAsWritten)
{
    CDSPPreset chain;
    chain.m_name = "Echo";
    const Bytes reset = FxStream(FxParts());
    const Bytes bytes = Stored([&](CArchive& ar) { chain.Serialize(ar); });
    // The five elements are complete records even though no effect was ever set, so a chain has no
    // empty slots in its stream.
    EXPECT_EQ(bytes, MfxStream(1, "Echo", {reset, reset, reset, reset, reset}));
    const Bytes head = {0x01, 0x00, 0x04, 'E', 'c', 'h', 'o', 0x05, 0x00, 0xFF, 0xFF, 0x04, 0x00, 0x0A, 0x00,
                        'C',  'D',  'S',  'P', 'E', 'f', 'f', 'e',  'c',  't',  0x04, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + (long)head.size()), head);
    for (int k = 1; k < 5; ++k) {
        // Finds the class reference before element k: 7 bytes of version and name, 2 of count, 16
        // of class record, then k effect records and the k - 1 references already passed. A reset
        // record has 204 bytes, so the first reference is at 229.
        const size_t at = 7 + 2 + 16 + k * reset.size() + (k - 1) * 2;
        EXPECT_EQ(bytes[at], 0x01) << k;
        EXPECT_EQ(bytes[at + 1], 0x80) << k;
    }
}

TEST(MfxFile, LoadsEffectsAndSavesVersion1)
{
    FxParts delay;
    delay.type = 4;
    delay.name = "Slap";
    delay.params[0] = {0, 16, 3, 1, 3};
    const Bytes reset = FxStream(FxParts());
    CDSPPreset chain;
    // Version 7 is accepted and kept in the chain until it is stored, which writes 1 and sets the
    // chain to 1.
    ASSERT_EQ(LoadMfx(MfxStream(7, "Live", {reset, FxStream(Distortion()), reset, reset, FxStream(delay)}), chain),
              -1);
    EXPECT_EQ(chain.m_version, 7);
    EXPECT_EQ(chain.m_name, "Live");
    CDSPEffect out;
    ASSERT_EQ(chain.GetEffect(1, out), 1);
    EXPECT_EQ(out.m_type, 17);
    EXPECT_EQ(out.m_name, "Fuzz");
    ASSERT_EQ(chain.GetEffect(4, out), 1);
    EXPECT_EQ(out.m_type, 4);
    EXPECT_EQ(out.m_values[0], 3);

    const Bytes saved = Stored([&](CArchive& ar) { chain.Serialize(ar); });
    EXPECT_EQ(saved[0], 1);
    EXPECT_EQ(chain.m_version, 1);
    CDSPPreset again;
    ASSERT_EQ(LoadMfx(saved, again), -1);
    EXPECT_EQ(Stored([&](CArchive& ar) { again.Serialize(ar); }), saved);
}

TEST(MfxFile, HostileChainsAreRefusedAndChangeNothing)
{
    const Bytes reset = FxStream(FxParts());
    const Bytes fuzz = FxStream(Distortion());
    const std::vector<Bytes> five = {reset, fuzz, reset, reset, reset};
    // With the one-letter name the count is at byte 4, the schema at 8, the class name at 12 and
    // the first effect at 22. The byte changes below rely on these offsets.
    Bytes nullElement = MfxStream(1, "X", {reset, fuzz});
    nullElement[4] = 5;  // count 5, then the third element is the null object
    nullElement.insert(nullElement.end(), {0x00, 0x00});
    // The archive numbers classes and objects together: the class is 1 and the first effect 2, so
    // the word 0x0002 names that effect again.
    Bytes backReference = MfxStream(1, "X", {reset});
    backReference[4] = 5;
    backReference.insert(backReference.end(), {0x02, 0x00});  // the first effect again
    Bytes otherClass = MfxStream(1, "X", five);
    otherClass[12] = 'X';  // "XDSPEffect"
    Bytes oldSchema = MfxStream(1, "X", five);
    oldSchema[8] = 3;
    Bytes unknownReference = MfxStream(1, "X", five);
    unknownReference[22 + reset.size()] = 0x05;  // class reference 0x8005

    // In the last row the shortened record loses its seven picture counts and 16 bytes of its last
    // parameter. Reading runs on into the next element, whose long name count of 6 lands where the
    // first picture count belongs.
    const struct {
        const char* what;
        Bytes bytes;
    } rows[] = {
        {"four effects", MfxStream(1, "X", {reset, fuzz, reset, reset})},
        {"six effects", MfxStream(1, "X", {reset, fuzz, reset, reset, reset, reset})},
        {"no effects", MfxStream(1, "X", {})},
        {"count says 5, four follow", MfxStream(1, "X", {reset, fuzz, reset, reset}, 5)},
        {"a null element", nullElement},
        {"an element read twice", backReference},
        {"another class", otherClass},
        {"schema 3", oldSchema},
        {"an unknown class reference", unknownReference},
        {"a bad effect inside", MfxStream(1, "X", {reset, fuzz, reset, Bytes(fuzz.begin(), fuzz.end() - 30), reset})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CDSPPreset chain;
        chain.m_name = "Mine";
        CDSPEffect delay;
        delay.SetType(4);
        // Gives the chain content of its own, so a load that replaced even some of the slots would
        // change the stored bytes.
        chain.SetEffect(2, delay);
        const Bytes before = Stored([&](CArchive& ar) { chain.Serialize(ar); });
        EXPECT_NE(LoadMfx(row.bytes, chain), -1);
        EXPECT_EQ(Stored([&](CArchive& ar) { chain.Serialize(ar); }), before);
    }
}

TEST(MfxFile, TruncatedChainsAreRefusedAtEveryLength)
{
    const Bytes reset = FxStream(FxParts());
    const Bytes whole = MfxStream(1, "Cut", {reset, FxStream(Distortion()), reset, reset, reset});
    // The cuts fall inside the head, the class record, the references and every effect, and each
    // has to end in the same end-of-file cause.
    for (size_t length = 0; length < whole.size(); ++length) {
        CDSPPreset chain;
        EXPECT_EQ(LoadMfx(Bytes(whole.begin(), whole.begin() + (long)length), chain), 3) << length;
        EXPECT_EQ(chain.m_version, 1);
    }
}

TEST(EffectChain, SlotsAreZeroToFour)
{
    FakeSprite a, b;
    CDSPEffect echo;
    echo.SetType(4);
    echo.m_values[2] = 0.7;
    echo.m_titlePictures.Add(&a);
    echo.m_paramPictures[1].Add(&b);

    CDSPPreset chain;
    const Bytes before = Stored([&](CArchive& ar) { chain.Serialize(ar); });
    // 5 is the first slot past the end. Both refused calls must leave all five slots as they were,
    // which the stored bytes show.
    EXPECT_EQ(chain.SetEffect(5, echo), 0);
    EXPECT_EQ(chain.SetEffect(-1, echo), 0);
    EXPECT_EQ(Stored([&](CArchive& ar) { chain.Serialize(ar); }), before);

    EXPECT_EQ(chain.SetEffect(4, echo), 1);
    CDSPEffect out;
    EXPECT_EQ(chain.GetEffect(5, out), 0);
    // A refused GetEffect leaves the caller's effect alone, here still with the type 0 it started
    // with.
    EXPECT_EQ(out.m_type, 0);
    EXPECT_EQ(chain.GetEffect(4, out), 1);
    EXPECT_EQ(out.m_type, 4);
    EXPECT_EQ(out.m_name, "Delay");
    EXPECT_EQ(out.m_longNames[0], "Delay Time");
    EXPECT_EQ(out.m_values[2], 0.7);
    ASSERT_EQ(out.m_titlePictures.GetSize(), 1);
    // Pictures travel with the effect as pointers to the same sprites, not as copies of them, so
    // the sprites must outlive their use through the chain.
    EXPECT_EQ(out.m_titlePictures[0], &a);
    ASSERT_EQ(out.m_paramPictures[1].GetSize(), 1);
    EXPECT_EQ(out.m_paramPictures[1][0], &b);

    echo.m_values[2] = 0.1;  // the chain holds a copy
    EXPECT_EQ(chain.GetEffect(4, out), 1);
    EXPECT_EQ(out.m_values[2], 0.7);
}

}  // namespace
