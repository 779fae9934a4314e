#pragma once
// Readers of the objects', cameras' and lights' keyword values that go through the members'
// setters, and of older lines that are read and dropped.

#include <initializer_list>

#include "core/command_io.h"
#include "core/command_enabler.h"
#include "core/vectors.h"

// Reads one token and answers the code whose name in `names` (indexed by code) it equals
// exactly, case included, trying the codes in the order given. -1 for any other token, or none,
// recorded as the stream's error "unknown <what> "<token>"".
int readNamedCode(CommandIO& io, const char* const* names, std::initializer_list<int> order,
                  const char* what);

namespace detail {
template <typename>
struct SetterOf;
template <typename Class, typename Result, typename Value>
struct SetterOf<Result (Class::*)(Value)> {
    using type = Class;
};
}  // namespace detail

// A number line whose value goes through the setter Set of the target's class. The line is
// accepted whatever the setter answers, and a value that cannot be read leaves the setting as
// it is.
template <auto Set>
int readNumberInto(CommandIO& io, typename detail::SetterOf<decltype(Set)>::type& target) {
    double value = 0;
    if (io.readDouble(value) == 0) (target.*Set)(value);
    return 0;
}

// The same for a line of three numbers.
template <auto Set>
int readVectorInto(CommandIO& io, typename detail::SetterOf<decltype(Set)>::type& target) {
    Vector3 value{};
    if (io.readVector3(value) == 0) (target.*Set)(value);
    return 0;
}

// Older files placed an object's texture on the object ("mapType", "mapScale", "mapAutoFit" ...);
// the material layers hold the placement now, so these lines are read and dropped.
void registerDroppedTexturePlacement(CommandEnabler* object);
