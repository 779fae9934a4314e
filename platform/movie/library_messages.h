#pragma once
// FFmpeg's messages, for the movie writer and reader only. The libraries would print their own
// log on the user's terminal; instead it is kept quiet, and the last error it logged on the
// calling thread is added to the failure text our callers show, where it often names the cause
// more closely than the error code does ("moov atom not found").

#include <string>

namespace platform::movie {

// Installs the quiet log handler (once per process; later calls do nothing).
void quietLibraryLogging();
// Forgets the last logged error of this thread: called as an operation starts.
void clearLibraryMessage();
// The text of an FFmpeg error code, followed by the last error logged on this thread since
// clearLibraryMessage() in parentheses when there is one.
std::string libraryErrorText(int code);

}  // namespace platform::movie
