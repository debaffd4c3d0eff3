// Writing or copying the deck tracks beside a mix before the mix is saved.
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Song.h"
#include "model/Trk.h"

namespace {
constexpr DWORD kFileNotFound = 2, kPathNotFound = 3, kAccessDenied = 5, kFileExists = 0x50, kDiskFull = 0x70;

CString FolderOf(const CString& path)
{
    const int slash = path.ReverseFind('\\');
    return slash < 0 ? CString("\\") : path.Left(slash + 1);
}

// A folder name taken from a title must stay one plain name.
bool IsPlainFolderName(const CString& name)
{
    return !name.IsEmpty() && name.Find("..") < 0 && name.FindOneOf("\\/:") < 0;
}

// A path with its separators, "." and ".." folded and its letters in one
// case: two paths Windows takes for one file give the same key.
std::string PathKey(const CString& path)
{
    std::vector<std::string> parts;
    std::string part;
    const std::string text(path);
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\\';
        if (c != '\\' && c != '/') {
            part += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (part == "..") {
            if (parts.size() > 1)
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    std::string key;
    for (const std::string& p : parts)
        key += p + "\\";
    return key;
}

bool SameFile(const CString& a, const CString& b)
{
    if (g_SongServices.sameFile)
        return g_SongServices.sameFile(a, b);
    return PathKey(a) == PathKey(b);
}

// The file name a track gets beside the mix: its own, unless a track from
// another file already took that name; then "name (2).ext", "(3)", ...
// Tracks that already lie beside the mix keep their names: they are named
// first, so no other deck's copy can overwrite them.
class BesideNames {
public:
    BesideNames(const CString& folder, CTrk* const* tracks, int count)
    {
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < count; ++i) {
                if (!tracks[i])
                    continue;
                const bool inPlace = SameFile(tracks[i]->GetPathName(), folder + tracks[i]->GetFileName());
                if (inPlace == (pass == 0))
                    m_names[tracks[i]] = Name(*tracks[i]);
            }
    }
    CString For(const CTrk& track) const
    {
        const auto found = m_names.find(&track);
        return found == m_names.end() ? track.GetFileName() : found->second;
    }

private:
    CString Name(const CTrk& track)
    {
        const CString source = track.GetPathName();
        CString name = track.GetFileName();
        const int dot = name.ReverseFind('.');
        const CString stem = dot < 0 ? name : name.Left(dot), extension = dot < 0 ? CString() : name.Mid(dot);
        for (int n = 2; Taken(name, source); ++n)
            name = stem + " (" + std::to_string(n).c_str() + ")" + extension;
        m_taken.push_back({PathKey(name), source});
        return name;
    }
    bool Taken(const CString& name, const CString& source) const
    {
        for (const auto& [key, by] : m_taken)
            if (key == PathKey(name) && !SameFile(by, source))
                return true;
        return false;
    }
    std::vector<std::pair<std::string, CString>> m_taken;
    std::map<const CTrk*, CString> m_names;
};

// A track that could not be saved keeps pointing at the file it came from,
// not at one that was never written.
int SaveTrack(CTrk& track, const CString& path, float tempo)
{
    const CString previous = track.GetPathName();
    track.SetPathName(path);
    const int result = g_SongServices.saveTrackFileAs ? g_SongServices.saveTrackFileAs(track, path, tempo, 1) : -1;
    if (result != 0)
        track.SetPathName(previous);
    return result;
}

void Message(UINT id, const char* text)
{
    if (g_SongServices.messageBox)
        g_SongServices.messageBox(id, text);
}
}

// The tracks a save puts beside the mix: each loaded deck's, then the
// extra track (null where there is none).
std::array<CTrk*, CSong::kDecks + 1> CSong::SavedTracks() const
{
    std::array<CTrk*, kDecks + 1> tracks{};
    for (int d = 0; d < kDecks; ++d)
        tracks[d] = IsDeckTrackEmpty(d) ? nullptr : m_decks[d];
    tracks[kDecks] = m_extraTrack != m_emptyExtraTrack ? m_extraTrack : nullptr;
    return tracks;
}

namespace {
// Copies a track beside the mix under the name it gets there; false when
// it could not be (the mix would point at a track that is not beside it).
bool CopyBeside(CTrk& track, const CString& name, const CString& destination)
{
    for (;;) {
        const DWORD error =
            g_SongServices.copyFile ? g_SongServices.copyFile(track.GetPathName(), destination) : kFileNotFound;
        if (error == 0 || error == kFileExists) {
            // Renamed beside the mix: the deck keeps to its own copy.
            if (name != track.GetFileName())
                track.SetPathName(destination);
            return true;
        }
        if (error == kFileNotFound || error == kPathNotFound || error == kAccessDenied) {
            // OK tries again; Cancel leaves the deck without its copy.
            if (g_SongServices.showMissingTrackPrompt &&
                g_SongServices.showMissingTrackPrompt(track.GetPathName()) == 1)
                continue;
        } else if (error == kDiskFull) {
            Message(28, "Disk is full!");
        } else {
            Message(20, "An unknown problem occurred while reading this file.");
        }
        return false;
    }
}

// The bar steps twice per deck, before and after its copy, and stands at
// 100 after the last.
int DeckProgress(int deck, bool copied)
{
    return (2 * deck + (copied ? 2 : 1)) * 100 / (2 * CSong::kDecks);
}
}  // namespace

// Copies the deck tracks beside the mix under the progress dialog; -1 when
// one could not be copied or the dialog was closed part-way (the remaining
// decks then have no copy beside the mix).
int CSong::CopyTracksBesideMix()
{
    const std::unique_ptr<SaveTracksProgressView> progress =
        g_SongServices.openSaveTracksProgress ? g_SongServices.openSaveTracksProgress() : nullptr;
    int result = 0;
    const BesideNames names(m_folder, SavedTracks().data(), kDecks);
    for (int d = 0; d < kDecks; ++d) {
        if (progress && !progress->IsShown())
            return -1;
        if (progress)
            progress->SetPosition(DeckProgress(d, false));
        if (!IsDeckTrackEmpty(d)) {
            CTrk& track = *m_decks[d];
            if (progress)
                progress->ShowFileName(track.GetFileName());
            const CString name = names.For(track);
            // A track that already lies beside the mix (a reopened mix) is in place.
            if (!SameFile(track.GetPathName(), m_folder + name) && !CopyBeside(track, name, m_folder + name))
                result = -1;
        }
        if (progress)
            progress->SetPosition(DeckProgress(d, true));
    }
    return result;
}

int CSong::SaveTracksWithMix()
{
    if (m_mixPath.IsEmpty())
        return -1;
    const CString dir = FolderOf(m_mixPath);
    if (m_folder.IsEmpty())
        m_folder = dir;
    switch (m_prefs.m_saveTracksWithMix) {
    case 1: {
        m_relativePaths = 1;
        const BesideNames names(dir, SavedTracks().data(), kDecks + 1);
        for (int d = 0; d < kDecks; ++d)
            if (!IsDeckTrackEmpty(d) && SaveTrack(*m_decks[d], dir + names.For(*m_decks[d]), m_tempo) != 0)
                return -1;
        if (m_extraTrack != m_emptyExtraTrack && SaveTrack(*m_extraTrack, dir + names.For(*m_extraTrack), m_tempo) != 0)
            return -1;
        return 0;
    }
    case 2: {
        // Never a folder outside the track's own: a title with ".." or a
        // separator is refused.
        // Windows drops trailing blanks and dots from a folder's name when it
        // makes it, so the name is written without them from the start.
        CString name = m_title.Left(8);
        name.TrimRight(" .");
        if (!IsPlainFolderName(name))
            return -1;
        for (int d = 0; d < kDecks; ++d) {
            if (IsDeckTrackEmpty(d))
                continue;
            CTrk& track = *m_decks[d];
            const CString folder = FolderOf(track.GetPathName()) + name;
            if (g_SongServices.makeFolder && g_SongServices.makeFolder(folder) != 0)
                return -1;
            if (SaveTrack(track, folder + "\\" + track.GetFileName(), m_tempo) != 0)
                return -1;
        }
        return 0;
    }
    case 3:
        m_relativePaths = 1;
        return CopyTracksBesideMix();
    default:
        m_relativePaths = 0;
        return 0;
    }
}
