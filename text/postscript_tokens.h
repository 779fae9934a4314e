#pragma once
// PostScriptTokens: the tokens of the PostScript text of a Type 1 font (its clear text and its
// decrypted private part), with the binary strings that follow "RD".
//
// Tokens follow the language's rules rather than blanks alone: a name begins at every "/"
// ("dup 32/space put" is four tokens), "[", "]", "{", "}", "<<" and ">>" stand alone, a string
// "( ... )" (nested parentheses and backslash escapes included) or "< ... >" is one token, and a
// comment runs from "%" to the end of its line and yields no token.

#include <cstdint>
#include <string_view>

namespace tolbrent {

class PostScriptTokens {
  public:
    PostScriptTokens(const uint8_t* begin, const uint8_t* end) : p_(begin), end_(end) {}

    // The next token; false (and an empty token) at the end of the text.
    bool next(std::string_view& token);

    // The n bytes after the one blank that ends an RD token; false when they are not all there.
    bool takeBytes(size_t n, const uint8_t*& out);

    const uint8_t* position() const { return p_; }
    const uint8_t* end() const { return end_; }
    void moveTo(const uint8_t* p) { p_ = p; }

    static constexpr bool isBlank(uint8_t c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0;
    }
    static bool isDelimiter(uint8_t c) {
        return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
               c == '}' || c == '/' || c == '%';
    }

  private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// A PostScript integer token as the reader needs it: an optional sign and decimal digits, or a
// radix number "base#digits" (base 2 to 36); whatever follows the digits is ignored, a token
// without digits gives 0, and values beyond the int range are held at its ends.
int postScriptInteger(std::string_view token);

}  // namespace tolbrent
