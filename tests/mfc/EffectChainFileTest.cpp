// The effect-chain file (.mfx) of the effect studio: a chain record holding
// an object array of five effects. Minimal classes with the same class
// names, schemas and layouts reproduce the documented bytes.
#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

using namespace archive_test;

namespace mfx_test {

// Stands in the archive under its bare class name, so the class name and the schema number are
// part of the stored bytes. Renaming the class would change the length and text of its class
// record.
class CDSPEffect : public CObject {
    DECLARE_SERIAL(CDSPEffect)
public:
    CDSPEffect() {
        // The arrays store their own counts, so six empty strings must exist even in a fresh
        // effect for the count to be 6.
        for (int i = 0; i < 6; ++i) {
            m_shortNames.Add("");
            m_longNames.Add("");
        }
    }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // Storing resets the version, so a number kept from an earlier load is not written
            // back.
            m_version = 4;
            ar << m_version << m_type << m_name << m_secondName;
        } else {
            ar >> m_version >> m_type >> m_name >> m_secondName;
        }
        m_shortNames.Serialize(ar);
        m_longNames.Serialize(ar);
        // The five values of one parameter are stored together, 3 * 8 + 2 * 2 = 28 bytes, before
        // the next parameter begins.
        for (int i = 0; i < 6; ++i) {
            if (ar.IsStoring())
                ar << m_min[i] << m_max[i] << m_value[i] << m_kind[i] << m_unit[i];
            else
                ar >> m_min[i] >> m_max[i] >> m_value[i] >> m_kind[i] >> m_unit[i];
        }
        for (int i = 0; i < 7; ++i) {
            // Each zero count takes two bytes, so the seven make up the 14 zero bytes that end an
            // effect.
            if (ar.IsStoring())
                ar.WriteCount(0);  // pictures are never stored
            else
                EXPECT_EQ(ar.ReadCount(), 0u);
        }
    }

    WORD m_version = 4;
    WORD m_type = 0;
    CString m_name, m_secondName;
    CStringArray m_shortNames, m_longNames;
    // A maximum of 1 and a unit of 7 are the only nonzero parameter defaults, and NewEffectStream
    // spells out the same values.
    double m_min[6] = {}, m_max[6] = {1, 1, 1, 1, 1, 1}, m_value[6] = {};
    short m_kind[6] = {}, m_unit[6] = {7, 7, 7, 7, 7, 7};
};
IMPLEMENT_SERIAL(CDSPEffect, CObject, 4)

class CDSPPreset : public CObject {
    DECLARE_SERIAL(CDSPPreset)
public:
    CDSPPreset() {
        // The preset owns these effects through raw pointers, and DeleteEffects is what frees
        // them.
        for (int i = 0; i < 5; ++i) m_effects.Add(new CDSPEffect);
    }
    ~CDSPPreset() override { DeleteEffects(); }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            m_version = 1;
            ar << m_version << m_name;
        } else {
            ar >> m_version >> m_name;
            // Loading puts newly created objects into the array. The constructor's five effects
            // must go first, or their pointers would be overwritten and the objects leaked.
            DeleteEffects();
        }
        m_effects.Serialize(ar);
    }
    void DeleteEffects() {
        for (int i = 0; i < m_effects.GetSize(); ++i) delete m_effects[i];
        // Emptying the array keeps the destructor from deleting the same pointers again after a
        // load that failed.
        m_effects.RemoveAll();
    }

    WORD m_version = 1;
    CString m_name;
    CObArray m_effects;
};
IMPLEMENT_SERIAL(CDSPPreset, CObject, 1)

}  // namespace mfx_test

namespace {

// A freshly reset effect in the .fx layout.
Bytes NewEffectStream() {
    Bytes names = Cat({{0x06, 0x00}, Bytes(6, 0x00)});  // count 6, six empty strings
    Bytes param = Cat({Bytes(8, 0x00),                                   // minimum 0.0
                       {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F},  // maximum 1.0
                       Bytes(8, 0x00),                                   // value 0.0
                       {0x00, 0x00},                                     // control kind 0
                       {0x07, 0x00}});                                   // unit 7
    return Cat({{0x04, 0x00, 0x00, 0x00},  // version 4, type 0
                {0x00, 0x00},              // name, second name: empty
                names, names, Repeat(param, 6), Bytes(14, 0x00)});
}

Bytes NewChainFile(const std::string& name) {
    // The first object of a class brings a new-class tag FFFF, the schema 4, the name length 10
    // and the name itself.
    Bytes classRecord = Cat({{0xFF, 0xFF, 0x04, 0x00, 0x0A, 0x00}, Text("CDSPEffect")});
    // Later objects refer back to the class instead: 8001 is the class flag 8000 plus index 1, the
    // first entry in the archive's table.
    Bytes further = Cat({{0x01, 0x80}, NewEffectStream()});
    // The name's length is a single byte here, so this helper suits short names only. The count 5
    // covers one effect with the full class record and four with the short reference.
    return Cat({{0x01, 0x00, (BYTE)name.size()}, Text(name), {0x05, 0x00}, classRecord, NewEffectStream(),
                Repeat(further, 4)});
}

}  // namespace

TEST(EffectChainFile, NewChainMatchesTheDocumentedBytes) {
    mfx_test::CDSPPreset chain;
    chain.m_name = "Loop";
    Bytes bytes = StoreBytes([&](CArchive& ar) { chain.Serialize(ar); });
    EXPECT_EQ(bytes, NewChainFile("Loop"));
    // The documented opening, spelled out.
    Bytes opening = Cat({{0x01, 0x00, 0x04}, Text("Loop"), {0x05, 0x00, 0xFF, 0xFF, 0x04, 0x00, 0x0A, 0x00},
                         Text("CDSPEffect"), {0x04, 0x00, 0x00, 0x00}});
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + opening.size()), opening);
}

TEST(EffectChainFile, LoadsAndSavesBackAsVersionOne) {
    Bytes file = NewChainFile("Loop");
    // Byte 0 is the low byte of the version word, so the file now claims version 7.
    file[0] = 0x07;  // another stored version
    mfx_test::CDSPPreset chain;
    EXPECT_EQ(LoadCause(file, [&](CArchive& ar) { chain.Serialize(ar); }), -1);
    EXPECT_EQ(chain.m_version, 7);
    EXPECT_EQ(chain.m_name, "Loop");
    ASSERT_EQ(chain.m_effects.GetSize(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(chain.m_effects[i]->IsKindOf(&mfx_test::CDSPEffect::classCDSPEffect));
    // The short reference repeats the class, not the object, so the effects must be separate
    // instances.
    EXPECT_NE(chain.m_effects[0], chain.m_effects[4]);
    // The loaded 7 is replaced by 1 when storing, so the result equals the unpatched file.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { chain.Serialize(ar); }), NewChainFile("Loop"));
}

TEST(EffectChainFile, EffectOfAnotherSchemaIsRefused) {
    Bytes file = NewChainFile("Loop");
    // Skips version and name length (3), "Loop" (4), the element count (2) and the new-class tag
    // (2), landing on offset 11, the low byte of the schema 4.
    file[3 + 4 + 2 + 2] = 0x03;  // the class record's schema
    mfx_test::CDSPPreset chain;
    EXPECT_EQ(LoadCause(file, [&](CArchive& ar) { chain.Serialize(ar); }), CArchiveException::badSchema);
    // The constructor's effects were deleted before the array was read, and the refused load must
    // not leave entries in their place.
    EXPECT_EQ(chain.m_effects.GetSize(), 0);
}
