#pragma once
// The top of the run: the one place above the render paths where an exception is caught
// (core/errors.h). Whatever escapes the body (an allocation failure, the one exception the
// program raises itself, or anything a library raised) is reported with the text below and the
// run ends with 100, the guard's own result.

#include <functional>

inline constexpr const char* kRunFailedText = "\rUnable to complete the operation. (*6)";
inline constexpr int kRunFailedResult = 100;

// The body's result, or kRunFailedResult after report received kRunFailedText and the name of
// what escaped ("allocation failure", the exception's what(), or "unknown").
int runGuarded(const std::function<int()>& body,
               const std::function<void(const char* text, const char* what)>& report);

// The application's run (TolbrentApp::run) tells what escaped by its kind, with its own texts:
// the program's own exception (an allocation failure), a numbered system error (its number in
// the text), or anything else (kRunFailedText).
inline constexpr const char* kRunProgramErrorText = "\rUnable to complete the operation. (*5)";
inline constexpr const char* kRunNumberedErrorFormat =
    "\rFatal Orvikalunde error (%d) occurred during operation.";

// The body's result, or kRunFailedResult after report received the text of what escaped.
int runGuardedByKind(const std::function<int()>& body,
                     const std::function<void(const char* text)>& report);
