#pragma once
// Text handed to the layer is UTF-8. The program's fixed text limits (255 characters and the
// like) become byte limits that never split a character, and bytes that are not UTF-8 (text
// written by older versions in the Windows code page) are read as Windows-1252 characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Decodes the character at text[pos] (pos < text.size()). Returns its length in bytes; a byte
// that does not start a well-formed sequence has length 1 and decodes as its Windows-1252 meaning.
size_t utf8Decode(std::string_view text, size_t pos, char32_t& character);

// Appends the UTF-8 form of a character (surrogates and values past U+10FFFF become U+FFFD).
void utf8Append(std::string& out, char32_t character);

// The character a single byte of Windows-1252 text stands for (0x80..0x9F are the
// typographic characters; the five unassigned bytes keep their C1 code points).
char32_t fromWindows1252(unsigned char byte);

bool isValidUtf8(std::string_view text);

// The text with every byte outside a well-formed sequence replaced by its Windows-1252 character.
std::string toValidUtf8(std::string_view text);

// The length of the longest start of text that has at most maxBytes bytes and ends on a
// character boundary.
size_t utf8Truncate(std::string_view text, size_t maxBytes);

// Copies text into dest of destSize bytes (at most destSize - 1 bytes, cut at a character
// boundary) and ends it with a zero byte. Returns the bytes copied; nothing when destSize is 0.
size_t copyUtf8(char* dest, size_t destSize, std::string_view text);

}  // namespace platform
