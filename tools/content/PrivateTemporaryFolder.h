#pragma once
// The track model writes the halves of a stereo sound file it splits under
// fixed names in the temporary folder and keeps those names in the track.
// So that two builds at once (two build folders, two checkouts) do not read
// and remove each other's halves, and every build stores the same names
// wherever it runs, while one of these exists the process works in a fresh
// folder of its own and the temporary folder is "." (that folder). The
// destructor puts the previous working and temporary folders back and
// removes the fresh one. Paths in use must be absolute while it exists.
#include <filesystem>
#include <optional>
#include <string>

namespace content {

class PrivateTemporaryFolder {
public:
    PrivateTemporaryFolder();
    ~PrivateTemporaryFolder();
    PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
    PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;

    // "" when the folder could not be made or entered (nothing changed).
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::filesystem::path m_previousFolder;
    std::optional<std::string> m_previousTemporary;
};

}  // namespace content
