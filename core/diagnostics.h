#pragma once
// Diagnostics: the notes library code leaves about what it met and could not use (a file of an
// unknown kind, a link to nothing, a cut it could not pair, a size beyond this machine's memory).
// A note is never the failure itself: failures are results or the allocation failure
// (core/errors.h), and a note only says more about them to whoever listens.
//
// Library code never writes to the standard streams; it calls diagnostic(), which hands the text
// to the installed DiagnosticsSink (a Service, core/services.h). The sink's default writes to
// stderr. The application may install one that keeps a log; a test installs a
// DiagnosticsRecorder for its scope and reads what was said.

#include <mutex>
#include <string>

#include "core/services.h"

class DiagnosticsSink {
  public:
    virtual ~DiagnosticsSink() = default;
    // One note as it was formatted, with its own line ends. Default: written to stderr as it is.
    // May be called from several threads at once.
    virtual void write(const char* text);
};

// Formats a note as printf does and hands it, whole, to the installed sink.
void diagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Keeps the notes said while it exists, in the order they came, each note whole: installed by the
// constructor, and what was installed before is put back by the destructor.
class DiagnosticsRecorder : public DiagnosticsSink {
  public:
    DiagnosticsRecorder() : scope_(*this) {}
    DiagnosticsRecorder(const DiagnosticsRecorder&) = delete;
    DiagnosticsRecorder& operator=(const DiagnosticsRecorder&) = delete;

    void write(const char* text) override;
    // Every note so far, joined.
    std::string text() const;

  private:
    mutable std::mutex mutex_;
    std::string text_;
    ScopedService<DiagnosticsSink> scope_;  // last: uninstalled before the text goes
};
