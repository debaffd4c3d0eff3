#pragma once
// The links a track file may carry to the shell.

// 1 when text is an absolute http:// or https:// address with a host and
// no blanks or quotes; anything else (a program, a document, a network
// path) a track file names is never opened.
int IsWebLink(const char* text);
