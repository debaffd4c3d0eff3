// The smallest forms of the mix, track and options commands that start-up
// and the requests call, until the shell's documents and options are built:
// no mix or track is read (the request still reaches these), and the
// options sheet does not open.
#include "app/ShellDocuments.h"
#include "model/Trk.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"

int LoadMixFile(const char*) { return 0; }

CTrk* LoadTrack(const CString&) { return nullptr; }

void ReportTrackLoadFailure(const CString& path)
{
    CString text;
    text.Format(LoadResString(128).GetString(), path.GetString());
    MessageBoxText(text);
}

void ShowOptions() {}
