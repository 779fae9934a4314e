#pragma once
// The "animVersion" line that the animation blocks carry: a number major.minor. This program
// reads versions up to 5.5; a newer block is refused with a message to the user, so that a
// project written by a later program is not read half-understood.

class CommandIO;

// The message shown when a block is newer than this program reads.
inline constexpr const char* kAnimIncompatibleMessage =
    "\rThe animation information in this file is incompatible with this version of the "
    "software.";

// True when the version is newer than 5.5. The minor version counts to the nearest tenth, so a
// "5.6" that reads as 5.5999... is newer too. A version that is not finite is newer.
bool isAnimVersionTooNew(double version);

// Reads the version's number. A version newer than 5.5 shows kAnimIncompatibleMessage through
// the animation services, records the stream's error and fails. 0 or -1; on success major and
// minor (when given) receive the version.
int readAnimVersion(CommandIO& io, int* major = nullptr, int* minor = nullptr);
