#pragma once
// Texts of the studio's string table, read through 260-character buffers.
#include "mfc/String.h"

const int kResTextSize = 260;

// The entry id; empty when the table lacks it.
CString LoadResString(UINT id);
// Copies the entry into buffer, which holds at least kResTextSize characters.
void LoadResText(char* buffer, UINT id);
