#pragma once
// The program-wide prompts for one name or one number: a small modal input dialog over an owner
// window, with the title as its caption, the prompt above one edit field that starts with the
// default (selected), OK and Cancel.
//
// A refused or empty entry answers false. The number prompts then give back the default; they do
// not check the entry otherwise: a text that is no number reads as 0, and each caller checks the
// range it needs.

class vqWindow;

// The room a prompt's result needs: at most 255 bytes of entry and the end.
inline constexpr int kPromptTextSize = 256;

// True with the entry (at most 255 bytes) in result, which must hold kPromptTextSize bytes; false
// on Cancel or an empty entry, result then unchanged. result may be the default's own buffer.
bool askForString(vqWindow* owner, const char* title, const char* prompt, const char* defaultText,
                  char* result);
// The default is shown with "%g"; true with the entry read as a decimal number.
bool askForDouble(vqWindow* owner, const char* title, const char* prompt, double defaultValue,
                  double* result);
// The default is shown with "%d"; true with the entry read as a whole number (held at int's
// limits).
bool askForInteger(vqWindow* owner, const char* title, const char* prompt, int defaultValue,
                   int* result);

// How an entry reads as a number (what the number prompts give back): the leading number of the
// text, or 0 when it does not begin with one. Doubles beyond the range of double read as its
// infinities; whole numbers beyond int are held at int's limits.
double promptEntryAsDouble(const char* entry);
int promptEntryAsInteger(const char* entry);
