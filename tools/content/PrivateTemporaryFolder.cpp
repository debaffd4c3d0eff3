/*
 * Moves the process into a fresh folder on construction and back out on destruction. Working
 * directory and TMPDIR belong to the whole process, so other threads see the change too.
 */
#include "PrivateTemporaryFolder.h"

#include <stdlib.h>

#include <vector>

namespace content {

PrivateTemporaryFolder::PrivateTemporaryFolder()
{
    std::error_code failure;
    const std::filesystem::path system = std::filesystem::temp_directory_path(failure);
    m_previousFolder = std::filesystem::current_path(failure);
    if (failure)
        return;
    const std::string pattern = (system / "velmaro-content-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return;
    std::filesystem::current_path(name.data(), failure);
    if (failure) {
        std::filesystem::remove(name.data(), failure);
        return;
    }
    // Set only once the folder is entered; the destructor takes an empty path as nothing to undo.
    m_path = name.data();
    if (const char* previous = getenv("TMPDIR"))
        m_previousTemporary = previous;
    setenv("TMPDIR", ".", 1);
}

PrivateTemporaryFolder::~PrivateTemporaryFolder()
{
    if (m_path.empty())
        return;
    if (m_previousTemporary)
        setenv("TMPDIR", m_previousTemporary->c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::error_code failure;
    std::filesystem::current_path(m_previousFolder, failure);
    std::filesystem::remove_all(m_path, failure);
}

}  // namespace content
