#pragma once
// Splitting and joining Windows path strings ("\" separates folders).
#include "mfc/String.h"

#include <cstddef>

// The part after the last "\"; the whole path when there is none.
CString PathFileName(const CString& path);
CString GetPathFileName(const CString& path);

// The part before the last "\" ("X:" keeps its "\"); empty when there is none.
CString PathFolder(const CString& path);
// As PathFolder, but a path without "\" is returned unchanged.
CString GetPathFolder(const CString& path);

// Cuts path at its last "." (wherever it is) and returns a copy.
CString StripExtension(CString& path);
// StripExtension, then "." + ext appended; path holds the result too.
CString ReplaceExtension(CString& path, const CString& ext);

// The file name without extension: cut at the last ".", then the part after
// the last "\". out holds at least outSize characters.
void GetFileBaseName(const char* path, char* out, size_t outSize = 260);
// Cuts at the last "\", then keeps up to and including the new last "\"
// (C:\A\B\file gives C:\A\).
void StripFileAndLastFolder(const char* path, char* out, size_t outSize = 260);
// Upper-cases text in place; returns its length.
int UpperCaseInPlace(char* text);

// Takes the first element off path (up to the first "\" or "/") into first.
void SplitFirstPathElement(CString& path, CString& first);
