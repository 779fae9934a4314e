#pragma once
// The exceptions of the program.
//
// Allocation failure is the only failure that is not a return code: every allocation that comes
// back empty raises one AllocationFailure, which the top of the run catches. The program's own
// error types are enumerations thrown by value; an eOrvikError carries an error number.

#include <new>

class AllocationFailure : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "allocation failure"; }
};

// Raises AllocationFailure; used wherever an allocation returned nothing.
[[noreturn]] void throwAllocationFailure();

// Makes operator new raise AllocationFailure instead of a plain std::bad_alloc.
void installAllocationFailureHandler();

enum eBaseError : int { kBaseErrorGeneric = 1 };

// The value of an eOrvikError is its error number.
enum eOrvikError : int { kOrvikErrorGeneric = 1 };
