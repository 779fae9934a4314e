#pragma once
// Keywords that set one field of their target: the value readers, and registration of a keyword
// by the field it sets, so a class's keyword table reads as a list of its stored fields:
//
//     registerField<&TextAttr::Size>(this, "Size");
//     registerFlag<&TextBlock::HasVariables>(this, "HasVariables");
//
// Each reader leaves the field unchanged and returns -1 when the value cannot be read, else 0.

#include <cstdint>

#include "core/a_string.h"
#include "core/command_enabler.h"
#include "core/command_io.h"
#include "core/vectors.h"

// "on" (1), "off" (0) or an integer.
int readField(CommandIO& io, int32_t& field);
// One unsigned 32-bit number.
int readField(CommandIO& io, uint32_t& field);
int readField(CommandIO& io, double& field);
int readField(CommandIO& io, float& field);
int readField(CommandIO& io, Vector2& field);
int readField(CommandIO& io, Vector3& field);
// One token of at most kMaxFieldText bytes (a quoted text keeps its blanks).
inline constexpr int kMaxFieldText = 255;
int readField(CommandIO& io, AString& field);
// "on", "off" or an integer, stored as 1 for non-zero and 0 for zero.
int readFlag(CommandIO& io, uint8_t& field);
int readFlag(CommandIO& io, bool& field);

namespace detail {
template <typename>
struct MemberOf;
template <typename Class, typename Field>
struct MemberOf<Field Class::*> {
    using type = Class;
};
}  // namespace detail

// Registers a keyword whose value is read into the field Member of the target. The keyword goes
// where registerCommand puts it: into the table of an object's class, or into a table given.
template <auto Member, typename Destination>
void registerField(Destination* destination, const char* keyword) {
    using Target = typename detail::MemberOf<decltype(Member)>::type;
    registerCommand(
        destination, keyword,
        +[](CommandIO& io, Target& target) { return readField(io, target.*Member); });
}

// Registers a keyword whose "on"/"off"/integer value sets the flag field Member to 1 or 0.
template <auto Member, typename Destination>
void registerFlag(Destination* destination, const char* keyword) {
    using Target = typename detail::MemberOf<decltype(Member)>::type;
    registerCommand(
        destination, keyword,
        +[](CommandIO& io, Target& target) { return readFlag(io, target.*Member); });
}
