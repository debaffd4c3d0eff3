/*
 * Checks the registry string helpers on real keys under HKEY_LOCAL_MACHINE, so the test run needs
 * the right to write there. The fixture sets a product key name used only here, from which
 * ProductKeyPath builds every product path, and deletes the whole key after each test so that each
 * starts with nothing stored. Reads fall back to the caller's default, and writes report 1 or 0.
 */
#include "util/Registry.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override { SetProductKeyName("Velmaro Registry Test"); }
    void TearDown() override {
        ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Korvel Technologies, Inc.\\Velmaro Registry Test");
    }
};

// An empty subkey still leaves the closing backslash, as the separator is added regardless.
TEST_F(Registry, ProductKeyPathIsBuiltFromTheCaption) {
    EXPECT_STREQ(ProductKeyPath("Path"), "Software\\Korvel Technologies, Inc.\\Velmaro Registry Test\\Path");
    EXPECT_STREQ(ProductKeyPath(""), "Software\\Korvel Technologies, Inc.\\Velmaro Registry Test\\");
}

TEST_F(Registry, MissingKeysAndValuesGiveTheDefault) {
    EXPECT_STREQ(ReadProductRegistryString("Path", "", ""), "");
    EXPECT_STREQ(ReadProductRegistryString("5.0", "AppVersion", "none"), "none");
    // Writing another value creates the key, so the second read meets an existing key with a
    // missing value, where the first met no key at all.
    ASSERT_EQ(WriteProductRegistryString("5.0", "Other", "x"), 1);
    EXPECT_STREQ(ReadProductRegistryString("5.0", "AppVersion", "none"), "none");
}

TEST_F(Registry, ValuesRoundTrip) {
    struct Case {
        const char* subkey;
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {"Path", "", "C:\\Korvel\\"},  // the key's default value
        {"5.0", "AppVersion", "C:\\Program Files\\Korvel\\VelmaroLimited.exe"},
        {"SWEV Prompt", "Directory", ""},
        {"CD", "", "D:\\"},
    };
    // The default passed here differs from each stored text. That matters for the empty one: a
    // stored "" must come back as "" and not be taken for a missing value.
    for (const Case& c : cases) {
        ASSERT_EQ(WriteProductRegistryString(c.subkey, c.value, c.text), 1) << c.subkey;
        EXPECT_STREQ(ReadProductRegistryString(c.subkey, c.value, "default"), c.text) << c.subkey;
    }
    // Overwriting replaces.
    ASSERT_EQ(WriteProductRegistryString("Path", "", "E:\\"), 1);
    EXPECT_STREQ(ReadProductRegistryString("Path", "", ""), "E:\\");
}

TEST_F(Registry, LongValuesAreCutTo2048Characters) {
    std::string longText(3000, 'q');
    HKEY key;
    // The long value is written with the Windows calls directly, because the helper cuts what it
    // writes and would hide the limit on reading.
    ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, ProductKeyPath("Long"), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExA(key, "Text", 0, REG_SZ, (const BYTE*)longText.c_str(), (DWORD)longText.size() + 1);
    DWORD number = 5;
    ::RegSetValueExA(key, "Number", 0, REG_DWORD, (const BYTE*)&number, sizeof(number));
    ::RegCloseKey(key);
    EXPECT_STREQ(ReadProductRegistryString("Long", "Text", ""), std::string(2048, 'q').c_str());
    // A value that is not text counts as missing.
    EXPECT_STREQ(ReadProductRegistryString("Long", "Number", "dflt"), "dflt");
    // Writing keeps at most 2048 characters.
    ASSERT_EQ(WriteProductRegistryString("Long", "Written", longText.c_str()), 1);
    EXPECT_EQ(ReadProductRegistryString("Long", "Written", "").GetLength(), 2048);
}

TEST_F(Registry, WriteFailsWithoutAUsableKey) {
    // The root is a made-up handle, so no key can be opened or created below it: the write gives 0
    // and the read its default.
    EXPECT_EQ(WriteRegistryString((HKEY)(ULONG_PTR)0x12345, "Nowhere", "v", "t"), 0);
    EXPECT_STREQ(ReadRegistryString((HKEY)(ULONG_PTR)0x12345, "Nowhere", "v", "d"), "d");
}

TEST_F(Registry, StudioMayWriteTheRegistry) {
    EXPECT_EQ(TestRegistryWrite(), 1);
    HKEY key;
    // Opening the key has to fail here; success would mean that the write test left its key
    // behind.
    EXPECT_NE(::RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{6A1C2E40-7B9D-4F3A-9C51-2D7E8B4F0A13}", 0, KEY_READ, &key),
              ERROR_SUCCESS)
        << "the test key is deleted again";
}

}  // namespace
