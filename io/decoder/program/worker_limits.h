#pragma once
// The limits a decoder worker works under for one request, set from outside by the decoder
// program before it hands the worker the request. The worker cannot change them itself: its
// filter of system calls lets it read its limits but not set them (worker_confinement.h), so a
// file that takes over the image library cannot lift them to take more memory or time.
//
// For a request with a memory limit the worker's address space (not under AddressSanitizer,
// whose shadow memory cannot live under such a limit) and the size of any file it grows are
// held to it; with seconds, its processor time from now on. A request without one lifts it to
// the hard limit the decoder program itself runs under. The processor limit signals at the soft
// mark (SIGXCPU ends a worker: it cannot install a handler).

#include <sys/types.h>

#include "io/decoder/decoded_bitmap.h"

// 0, or -1 (errno set) when a limit could not be set (the worker has gone).
int setWorkerLimits(pid_t worker, const DecodeRequest& request);
