#pragma once
// Messages between the Windows-key test and the fake taskbar process.
#include <windows.h>

// The taskbar's message that the Windows key causes.
const UINT kTaskbarWindowsKeyMessage = 1284;
// Any other posted message, and the one that ends a round of posts.
const UINT kOtherMessage = WM_APP + 1;
const UINT kSyncMessage = WM_APP + 2;
// Sent: answers the counter named by wParam.
const UINT kQueryCount = WM_APP + 10;
// The test's posts carry this wParam, so that nothing else is counted.
const WPARAM kProbeWParam = 0x4B56;

enum Counter { kWindowsKeyMessages, kNeutralised, kOtherMessages, kSyncs, kCounterCount };
