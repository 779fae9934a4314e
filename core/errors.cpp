#include "core/errors.h"

void throwAllocationFailure() { throw AllocationFailure(); }

void installAllocationFailureHandler() { std::set_new_handler(throwAllocationFailure); }
