#pragma once
// One registration per stored field: the keyword, the field and the form it is written in, so the
// reader and the writer of a field cannot drift apart and a class's keyword code reads as the
// list of its stored fields. The registration order is the written order:
//
//     void Lamp::registerCommands() {
//         SceneMember::registerCommands();                    // "name": the bases' lines first
//         registerField<&Lamp::Label>(this, "Label");         // "Label \"...\"", escaped
//         registerField<&Lamp::Count>(this, "Count");         // "%d" ("%u" for uint32_t)
//         registerField<&Lamp::Power>(this, "Power");         // shortest exact text
//         registerField<&Lamp::Spot>(this, "Spot");           // Vector2/Vector3: one per value
//         registerFlag<&Lamp::Shadows>(this, "Shadows");      // 1 or 0 (FlagForm::onOff: on/off)
//         registerField<&Lamp::Width>(this, "Width", &readWidth);  // own reader, plain line
//         registerField<&Lamp::Bias>(this, "Bias", {}, &hasBias);  // only when hasBias(lamp)
//         registerCommand(this, "Range", &readRange, &writeRange);  // a line of its own
//         registerCommand(this, "end", &readBlockEnd);        // read only: never written
//     }
//     int Lamp::writeCommands(CommandIO& io) { return writeFields(io, *this); }  // + nested blocks
//
// - A custom entry (registerCommand with a write function int (CommandIO&, T&, const char*
//   keyword)) writes the lines that are not one plain field: several values, a computed value, a
//   list. It receives its keyword, so the keyword is spelled once; writeField writes one line in
//   the forms above.
// - A condition (bool (const T&), the last argument) writes the field only when it holds: fields
//   that exist only in some states, or are left out while they keep their default.
// - writeFields writes the whole written list of the object's class table, the keywords its
//   bases registered into that table included; so it is called once per object, by the
//   writeCommands that starts the object's lines (a derived class that calls its base's
//   writeCommands, which calls writeFields, does not call it again).
// - Numbers: every floating-point value is written in the one form of the keyword text, the
//   shortest text that reads back as the same value (ShortestText), so no save moves a value and
//   no value is too long for the reader. A floating-point field takes no printf conversion: a
//   registration that names one ("%f", "%g") would promise a form the writer does not use, so it
//   does not compile. Integers take their conversion ("%d" by default, "%u" for uint32_t, or
//   "%x" and the like).
// - Texts are written in double quotes, escaped by the one escaping routine (escapeQuotes), so
//   they read back identical whatever bytes they hold. Lines of their own that mix values write
//   numbers through ShortestText and texts through QuotedText.
// - Formats are checked while compiling: a conversion must suit the field ("%d" for an int, "%u"
//   or "%x" for a uint32_t).
//
// The readers leave the field unchanged and return -1 when the value cannot be read, else 0.

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>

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
int readField(CommandIO& io, Vector3F& field);
int readField(CommandIO& io, ColorF& field);
// One token of at most kMaxFieldText bytes (a quoted text keeps its blanks).
inline constexpr int kMaxFieldText = 255;
int readField(CommandIO& io, AString& field);
// "on", "off" or an integer, stored as 1 for non-zero and 0 for zero.
int readFlag(CommandIO& io, uint8_t& field);
int readFlag(CommandIO& io, bool& field);

// The written form of floating-point numbers, their shortest text that reads back as the same
// value (the only form they have; kept as a name for the registrations that give it).
struct ShortestForm {};
inline constexpr ShortestForm kShortest{};

// The one number formatter of the keyword text: the shortest text that reads back as the same
// value ("0.1", "-0", "1e+121", "inf", "nan"). A float gets the shortest text of the float, which
// the readers (a double, then rounded to a float) give back as the same float.
class ShortestText {
  public:
    explicit ShortestText(double value);
    explicit ShortestText(float value);
    const char* c_str() const { return text_; }

  private:
    char text_[32];
};

// Appends the numbers to the stream's line buffer in their shortest exact texts, one blank between
// them (none before the first): for lines of their own that keep several values.
void appendNumbers(CommandIO& io, const double* values, int count);
inline void appendNumbers(CommandIO& io, std::initializer_list<double> values) {
    appendNumbers(io, values.begin(), int(values.size()));
}

// A text as the keyword text writes it: in double quotes, escaped by escapeQuotes. For lines that
// mix a text with other values.
class QuotedText {
  public:
    explicit QuotedText(const char* text);
    const char* c_str() const { return text_.c_str(); }

  private:
    AString text_;
};

// The written form of a flag.
enum class FlagForm : uint8_t { digit, onOff };

// Writes a field only when it returns true.
template <typename T>
using WriteCondition = bool (*)(const T&);

namespace detail {

template <typename>
struct MemberOf;
template <typename Class, typename Field>
struct MemberOf<Field Class::*> {
    using type = Class;
    using value = Field;
};

// Arrays of floating-point numbers, and types derived from them (a vector that compares within a
// tolerance is written and read as the array it is).
template <typename Number, std::size_t N>
std::is_floating_point<Number> numberArrayBase(const std::array<Number, N>&);
std::false_type numberArrayBase(...);
template <typename Value>
inline constexpr bool isNumberArray =
    decltype(numberArrayBase(std::declval<const Value&>()))::value;

// Text fields: AString, APath and the like.
template <typename Value>
concept hasText = requires(const Value& v) {
    { v.c_str() } -> std::convertible_to<const char*>;
};

// What printf conversions a value takes: integers that promote to int take "%d" and "%i", 32-bit
// unsigned ones "%u", "%x", "%X" and "%o"; floating-point values and arrays of them none (they
// have one written form, the shortest exact text).
enum class ValueKind { unsupported, integer, unsignedInteger, floating, text };

template <typename Value>
constexpr ValueKind valueKind() {
    if constexpr (std::is_same_v<Value, bool>) {
        return ValueKind::unsupported;
    } else if constexpr (std::is_integral_v<Value>) {
        if constexpr (sizeof(Value) < sizeof(int)) return ValueKind::integer;
        if constexpr (sizeof(Value) > sizeof(int)) return ValueKind::unsupported;
        return std::is_signed_v<Value> ? ValueKind::integer : ValueKind::unsignedInteger;
    } else if constexpr (std::is_floating_point_v<Value> || isNumberArray<Value>) {
        return ValueKind::floating;
    } else if constexpr (std::is_same_v<Value, const char*> || hasText<Value>) {
        return ValueKind::text;
    } else {
        return ValueKind::unsupported;
    }
}

// Whether the text is one printf conversion, with flags, width and precision, for the kind.
consteval bool suitsKind(const char* text, ValueKind kind) {
    if (!text || text[0] != '%') return false;
    const char* p = text + 1;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
        ++p;
    while (*p >= '0' && *p <= '9')
        ++p;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
    }
    const char conversion = *p;
    if (conversion == '\0' || p[1] != '\0') return false;
    auto oneOf = [conversion](const char* set) {
        for (; *set; ++set) {
            if (*set == conversion) return true;
        }
        return false;
    };
    switch (kind) {
        case ValueKind::integer:
            return oneOf("di");
        case ValueKind::unsignedInteger:
            return oneOf("uxXo");
        default:
            return false;
    }
}

// Not constexpr: a format that does not suit its field stops the compilation here.
void conversionDoesNotSuitTheField();

}  // namespace detail

// The written form of a value of type Value, made while compiling: by default "%d" for integers,
// "%u" for unsigned 32-bit integers, the shortest exact text for floating-point values and text
// quoted and escaped; or from a printf conversion that suits an integer ("%x"), or kShortest.
template <typename Value>
class FieldFormat {
    static constexpr detail::ValueKind kKind = detail::valueKind<Value>();
    static constexpr bool kFloating = kKind == detail::ValueKind::floating;
    static_assert(kKind != detail::ValueKind::unsupported, "no written form for this field type");

  public:
    consteval FieldFormat()
        : form_{kKind == detail::ValueKind::text ? FieldStyle::quoted
                : kFloating                      ? FieldStyle::shortest
                                                 : FieldStyle::printf,
                kKind == detail::ValueKind::integer           ? "%d"
                : kKind == detail::ValueKind::unsignedInteger ? "%u"
                                                              : nullptr} {}
    consteval FieldFormat(const char* conversion) : form_{FieldStyle::printf, conversion} {
        if (!detail::suitsKind(conversion, kKind)) detail::conversionDoesNotSuitTheField();
    }
    constexpr FieldFormat(ShortestForm) requires(kKind == detail::ValueKind::floating)
        : form_{FieldStyle::shortest, nullptr} {}

    constexpr const FieldForm& form() const { return form_; }

  private:
    FieldForm form_;
};

namespace detail {

int writeValue(CommandIO& io, const char* keyword, const FieldForm& form, int value);
int writeValue(CommandIO& io, const char* keyword, const FieldForm& form, unsigned value);
int writeValue(CommandIO& io, const char* keyword, const FieldForm& form, const double* values,
               int count);
int writeValue(CommandIO& io, const char* keyword, const FieldForm& form, const float* values,
               int count);
int writeValue(CommandIO& io, const char* keyword, const FieldForm& form, const char* text);
int writeFlagValue(CommandIO& io, const char* keyword, const FieldForm& form, bool on);

template <typename Value>
int writeFieldValue(CommandIO& io, const char* keyword, const FieldForm& form, const Value& value) {
    constexpr ValueKind kind = valueKind<Value>();
    if constexpr (kind == ValueKind::integer) {
        return writeValue(io, keyword, form, static_cast<int>(value));
    } else if constexpr (kind == ValueKind::unsignedInteger) {
        return writeValue(io, keyword, form, static_cast<unsigned>(value));
    } else if constexpr (std::is_floating_point_v<Value>) {
        return writeValue(io, keyword, form, &value, 1);
    } else if constexpr (isNumberArray<Value>) {
        return writeValue(io, keyword, form, value.data(), static_cast<int>(value.size()));
    } else if constexpr (hasText<Value>) {
        return writeValue(io, keyword, form, value.c_str());
    } else {
        return writeValue(io, keyword, form, value);
    }
}

template <auto Member>
using FieldClass = typename MemberOf<decltype(Member)>::type;
template <auto Member>
using FieldValue = typename MemberOf<decltype(Member)>::value;

// The persistent class that holds the field: the field's own class, or a class derived from the
// settings aggregate that declares it.
template <auto Member, typename Target>
concept holdsField =
    std::is_base_of_v<CommandEnabler, Target> && std::is_base_of_v<FieldClass<Member>, Target>;

template <typename Target>
bool writtenNow(const CommandWriter& writer, const Target& object) {
    return !writer.condition || reinterpret_cast<WriteCondition<Target>>(writer.condition)(object);
}

template <auto Member, typename Target>
int invokeFieldWriter(const CommandWriter& writer, CommandIO& io, CommandEnabler& target,
                      const char* keyword) {
    const auto& object = static_cast<Target&>(target);
    if (!writtenNow(writer, object)) return 0;
    return writeFieldValue(io, keyword, writer.form, object.*Member);
}

template <auto Member, typename Target>
int invokeFlagWriter(const CommandWriter& writer, CommandIO& io, CommandEnabler& target,
                     const char* keyword) {
    const auto& object = static_cast<Target&>(target);
    if (!writtenNow(writer, object)) return 0;
    return writeFlagValue(io, keyword, writer.form, (object.*Member) != 0);
}

template <typename Target>
CommandWriter fieldWriter(CommandWriter::Invoker invoke, const FieldForm& form,
                          WriteCondition<Target> when) {
    CommandWriter writer;
    writer.invoke = invoke;
    writer.condition = reinterpret_cast<ErasedFunction>(when);
    writer.form = form;
    return writer;
}

}  // namespace detail

// Registers the keyword of the field Member of the target: read with readField, written as
// "<keyword> <value>" in the form given. The keyword goes where registerCommand puts it: into the
// table of an object's class, or into a table given. Target, the persistent class, is named when
// the field belongs to a settings aggregate that the class derives from:
// registerField<&Lamp::Power, Lamp>(table, "Power") for class Lamp : CommandEnabler, LampSettings.
template <auto Member, typename Target = detail::FieldClass<Member>, typename Destination>
requires detail::holdsField<Member, Target>
void registerField(Destination* destination, const char* keyword,
                   FieldFormat<detail::FieldValue<Member>> format = {},
                   WriteCondition<Target> when = nullptr) {
    registerCommand(
        destination, keyword,
        +[](CommandIO& io, Target& target) { return readField(io, target.*Member); },
        detail::fieldWriter<Target>(&detail::invokeFieldWriter<Member, Target>, format.form(),
                                    when));
}

// The same for a field read through a handler of its own (a setter, a check, a side effect),
// written as a plain field.
template <auto Member, typename Target = detail::FieldClass<Member>, typename Destination,
          typename T>
requires detail::holdsField<Member, Target>
void registerField(Destination* destination, const char* keyword, int (*handler)(CommandIO&, T&),
                   FieldFormat<detail::FieldValue<Member>> format = {},
                   WriteCondition<Target> when = nullptr) {
    static_assert(std::is_base_of_v<T, Target> || std::is_base_of_v<Target, T>,
                  "the handler reads the field's class");
    registerCommand(destination, keyword, handler,
                    detail::fieldWriter<Target>(&detail::invokeFieldWriter<Member, Target>,
                                                format.form(), when));
}

// Registers a flag field: "on", "off" or an integer sets it to 1 or 0; written as 1 or 0, or as
// "on"/"off".
template <auto Member, typename Target = detail::FieldClass<Member>, typename Destination>
requires detail::holdsField<Member, Target>
void registerFlag(Destination* destination, const char* keyword, FlagForm form = FlagForm::digit,
                  WriteCondition<Target> when = nullptr) {
    const FieldForm written{form == FlagForm::onOff ? FieldStyle::onOff : FieldStyle::digit};
    registerCommand(
        destination, keyword,
        +[](CommandIO& io, Target& target) { return readFlag(io, target.*Member); },
        detail::fieldWriter<Target>(&detail::invokeFlagWriter<Member, Target>, written, when));
}

// Writes one line "<keyword> <value>" in the form given; for custom entries' write functions.
// 0, or -1 when the stream's output failed.
template <typename Value>
int writeField(CommandIO& io, const char* keyword, const Value& value,
               std::type_identity_t<FieldFormat<Value>> format = {}) {
    return detail::writeFieldValue(io, keyword, format.form(), value);
}

// Writes the lines of the object's written list (its class table's fields and custom entries, in
// registration order). 0, or the first failure (-1 when the stream's output failed).
int writeFields(CommandIO& io, CommandEnabler& object);
