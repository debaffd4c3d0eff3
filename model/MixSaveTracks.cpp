// Writing or copying the deck tracks beside a mix before the mix is saved.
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

int CSong::SaveTracksWithMix()
{
    if (m_mixPath.IsEmpty())
        return -1;
    const CString dir = FolderOf(m_mixPath);
    if (m_folder.IsEmpty())
        m_folder = dir;
    switch (m_prefs.m_saveTracksWithMix) {
    case 1:
        m_relativePaths = 1;
        for (int d = 0; d < kDecks; ++d)
            if (!IsDeckTrackEmpty(d) && SaveTrack(*m_decks[d], dir + m_decks[d]->GetFileName(), m_tempo) != 0)
                return -1;
        if (m_extraTrack != m_emptyExtraTrack &&
            SaveTrack(*m_extraTrack, dir + m_extraTrack->GetFileName(), m_tempo) != 0)
            return -1;
        return 0;
    case 2: {
        // Never a folder outside the track's own: a title with ".." or a
        // separator is refused.
        const CString name = m_title.Left(8);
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
    case 3: {
        m_relativePaths = 1;
        int result = 0;
        for (int d = 0; d < kDecks; ++d) {
            // The progress dialog closed part-way: the remaining decks have
            // no copy beside the mix.
            if (g_SongServices.saveTracksProgress && !g_SongServices.saveTracksProgress(d)) {
                result = -1;
                break;
            }
            if (IsDeckTrackEmpty(d))
                continue;
            CTrk& track = *m_decks[d];
            const CString destination = m_folder + track.GetFileName();
            for (;;) {
                const DWORD error = g_SongServices.copyFile ? g_SongServices.copyFile(track.GetPathName(), destination)
                                                           : kFileNotFound;
                if (error == 0 || error == kFileExists)
                    break;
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
                // The mix would point at a track that is not beside it.
                result = -1;
                break;
            }
        }
        return result;
    }
    default:
        m_relativePaths = 0;
        return 0;
    }
}
