#pragma once
// Keyword values written as names (a camera's mode, a light's type): the reading side.

#include <initializer_list>

class CommandIO;

// Reads one token and answers the code whose name in `names` (indexed by code) it equals
// exactly, case included, trying the codes in the order given. -1 for any other token, or none,
// recorded as the stream's error "unknown <what> "<token>"".
int readNamedCode(CommandIO& io, const char* const* names, std::initializer_list<int> order,
                  const char* what);
