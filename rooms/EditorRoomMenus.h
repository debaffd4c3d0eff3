#pragma once
// The Editing Studio's mode popups of the cut, paste and Draw buttons. The
// chosen item comes back to the room as WM_COMMAND with its id (0, 1, 2).
enum class EditorMenu { kNone, kCut, kPaste, kDraw };

void ShowCutModeMenu();
void ShowPasteModeMenu();
void ShowDrawKindMenu();
// The popup shown last and not yet answered.
EditorMenu OpenEditorMenu();
void CloseEditorMenu();
