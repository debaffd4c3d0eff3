/*
 * Remembers the content root stored in the registry, writes the test's own, and on destruction
 * writes the old value back or deletes it if there was none.
 */
#include "tests/app/ScopedContentRoot.h"

#include <windows.h>

#include "util/Registry.h"

ScopedContentRoot::ScopedContentRoot(const std::string& root)
{
    // A default no real path equals tells an absent value from an empty one.
    const char* const kAbsent = "\x01absent";
    m_previousPath = ReadProductRegistryString("Path", "", kAbsent).GetString();
    m_hadPath = m_previousPath != kAbsent;
    m_set = WriteProductRegistryString("Path", "", root.c_str()) != 0;
}

ScopedContentRoot::~ScopedContentRoot()
{
    if (m_hadPath)
        WriteProductRegistryString("Path", "", m_previousPath.c_str());
    else if (HKEY key; ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, ProductKeyPath("Path"), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        ::RegDeleteValueA(key, "");
        ::RegCloseKey(key);
    }
}
