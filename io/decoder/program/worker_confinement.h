#pragma once
// The system calls a decoder worker may still make once it is confined: reading the descriptors
// it is handed, writing its answer, its memory, reading (never setting) its limits, and ending. Opening a file, starting
// a process, connecting anywhere or mapping executable memory ends the worker (SIGSYS), so a
// file that takes over the image library gains nothing beyond the worker's own descriptors.
//
// The library needs memory while it decodes: mmap, munmap, mremap, brk and madvise for the
// allocator, never with execute permission; futex for the C++ runtime's one-time locks.
//
// Under the sanitizers a call outside the list fails with EPERM instead of ending the worker:
// their runtimes make calls of their own (reading /proc for a report's stack, for one) that
// differ from release to release; the worker stays just as unable to open anything.

// The worker's socket to the decoder program: the only descriptor it receives requests on.
constexpr int kWorkerSocketFd = 4;

// Installs the filter on the calling process, for good. False (errno set) when the kernel
// refuses it; the worker must then not read files.
bool confineWorker();
