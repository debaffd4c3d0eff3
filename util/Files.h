#pragma once
// Files and folders: existence, forced copy and delete, long paths, and
// creation of a whole folder path.
#include "common/PathNames.h"

// 1 when the file can be opened for reading with sharing allowed.
int FileExists(const char* path);
// Clears read-only and the other attributes; 1 also when there is no file.
int ClearFileAttributes(const char* path);
// Copies source over target (whose attributes are cleared first); 1 on success.
int CopyFileTo(const char* source, const char* target);
// Clears the attributes and deletes; errors are ignored.
void ForceDeleteFile(const char* path);
// The long form of path; unchanged when the system lacks the call, empty when it fails.
CString GetLongPath(const char* path);
// The full path of an existing file (long form), with a one-case file name
// written as "Notepad.exe"; empty for an empty name.
CString FindFileFullPath(const char* name);

// 1 when path names an existing folder (a trailing "\" is ignored).
int DirectoryExists(const char* path);
int IsExistingFolder(const char* path);
// Creates every level of a folder path; 1 when the folder exists afterwards.
int MakeDirectoryPath(const char* path);
// 1 at once when the folder exists, else MakeDirectoryPath.
int EnsureDirectory(const char* path);

// The letters of every drive that exists, zero-terminated; their count.
short ListDriveLetters(char* out);
