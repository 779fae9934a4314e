#pragma once
// A decoder worker: a process forked from the decoder program with the image library started,
// which decodes one file after another until a file goes wrong.
//
// For each request the decoder program sends it (on kWorkerSocketFd: the request's bytes with
// the file, the report pipe, the error output and the pixels' shared file), the worker puts the
// four descriptors at their numbers (decoded_bitmap.h), says kWorkerTook, decodes the file under
// the limits the decoder program set on it for the request (worker_limits.h), writes the pixels and the report, lets go of the
// descriptors and answers one byte: kWorkerReady, or kWorkerLeaving when it ends after this file.
// A worker that ends before it took a request has read nothing of the file: the decoder program
// hands the request to another. It goes on only after a
// PNG or JPEG file it decoded cleanly; it leaves after every file it did not decode and after any
// file of another kind (a damaged file may have left the library's memory in any state, and the
// readers of those kinds have run past their buffers on files that still decode: the next file
// gets a fresh worker), and when the decoder program closes the socket. A file that makes it
// crash, loop or swell ends it by the limits or by the decoder program's hand.

constexpr char kWorkerTook = 't';
constexpr char kWorkerReady = 'r';
constexpr char kWorkerLeaving = 'l';

// Runs in the forked child with the socket on kWorkerSocketFd and nothing else of the decoder
// program's open; never returns.
[[noreturn]] void runDecoderWorker();
