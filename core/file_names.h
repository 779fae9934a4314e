#pragma once
// Cleaning and testing file names. All work on bytes, in place.

#include "core/a_string.h"

// Makes a name safe as one path component: backslash, slash, colon, asterisk, question mark,
// double quote, less-than, greater-than, vertical bar, every byte below 32 or above 127, and a
// '.' in first place become '_' (so "." and ".." cannot name a folder); an empty name becomes
// "_". Then the reserved member names "defaultMtl", "defaultObjXStyle" and "defaultProfileI"
// become "Pick_A_Different_Name". The buffer holds size bytes; the result is cut to size - 1.
void makeLegalFileName(char* name, int size);
void makeLegalFileName(AString& name);

// Cuts the name at its last '.'; a '.' at index 0 stays.
void stripExtension(char* name);

// Every byte outside 32..126, every backslash and every double quote becomes '_'.
void sanitizeName(char* name);

// True when the text ends in ".mov" exactly (case-sensitive).
bool hasMovieExtension(const char* text);
