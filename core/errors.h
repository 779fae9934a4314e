#pragma once
// The error rule of the program, for every layer (platform/ keeps it too, with std::bad_alloc).
//
// 1. A failure is a result, never an exception: 0 for success, -1 for failure, -3 for the end of
//    the input of a stream, or the codes a function documents; null for an object that cannot be
//    found or made; false for a question that cannot be answered yes. Bad files, bad input, missing
//    members, sizes a caller asks for that cannot be met: all are results, with the reason where
//    the caller can read it (a stream's error text, imageFileError, gl::lastError).
//
// 2. Allocation failure is the one exception the program raises: AllocationFailure, which is a
//    std::bad_alloc. Plain new and the standard containers raise it by themselves (the start-up
//    installs installAllocationFailureHandler, so operator new raises AllocationFailure; before
//    that, or in a library, a plain std::bad_alloc is the same failure). Code that finds a size it
//    cannot hold (an overflowing product, a memory budget too small, a pixel format without a
//    size), or a constructor that cannot make what it must hold, calls throwAllocationFailure.
//    No one allocates with new (std::nothrow) to test for null, and no one turns one exception
//    into another: every catcher catches std::bad_alloc, which covers both.
//
// 3. Exceptions are caught in two places only: at the top of the run (runGuarded, app/
//    run_guard.h), which reports what escaped and ends the run, and in the render paths, which
//    catch every exception around a frame so that a failed frame ends the render, not the
//    program. Code in between lets them pass; it may catch only to release what it holds, and
//    then throws the same exception on.
//
// Libraries are called in their forms that report failures as results (std::filesystem with an
// error_code); a library that can only throw is caught where it is called and its failure turned
// into a result by rule 1, except std::bad_alloc.

#include <new>

class AllocationFailure : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "allocation failure"; }
};

// Raises AllocationFailure; used wherever a size cannot be held.
[[noreturn]] void throwAllocationFailure();

// Makes operator new raise AllocationFailure instead of a plain std::bad_alloc (the start-up
// installs it).
void installAllocationFailureHandler();
