#pragma once
// AString: the program's byte string.
//
// Bytes as stored (single-byte text, no encoding); storage grows in steps of 128 bytes and always
// holds a terminating NUL, so c_str() hands out the string's own text. That text stays valid until
// the string is next changed or destroyed, so the texts of two strings may be used in one
// expression, and strings on different threads share nothing.

#include <cstddef>

class AStringArray;

class AString {
public:
    static constexpr int kGrowthStep = 128;

    AString() = default;
    AString(const char* text);  // NOLINT(google-explicit-constructor): strings are made from text
    AString(const char* bytes, int length);
    explicit AString(int value);  // the decimal text of the value ("%d")
    AString(const AString& other);
    AString(AString&& other) noexcept;
    ~AString();

    AString& operator=(const AString& other);
    AString& operator=(AString&& other) noexcept;
    AString& operator=(const char* text);

    // Same length and the same bytes.
    bool operator==(const AString& other) const;
    bool operator==(const char* text) const;

    AString operator+(const AString& other) const;
    AString operator+(const char* text) const;
    AString& operator+=(const AString& other);
    AString& operator+=(const char* text);
    AString& operator+=(char c);

    // Appends raw bytes (NULs included).
    void append(const char* bytes, int length);

    int length() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    const char* c_str() const { return data_ ? data_ : ""; }
    char operator[](int i) const { return data_[i]; }

    // The characters from `from` to `to`, both inclusive; `to` beyond the end counts as the last
    // character; an empty string when from > to or from is beyond the end.
    AString substring(int from, int to) const;

    // Position of the first (last) occurrence of c, -1 when absent.
    int indexOf(char c, int from = 0) const;
    int lastIndexOf(char c) const;

    // atoi / atof of the first 255 characters; 0 when the text starts without a number.
    int toInt() const;
    double toDouble() const;

    // -1, 0 or 1 comparing lower-cased copies.
    int compareNoCase(const AString& other) const;

    // Splits at any of the separator characters, keeping empty pieces ("1//3" gives "1", "", "3").
    // The out array is emptied first; returns the number of pieces (0 for an empty text).
    static int splitAt(const char* text, AStringArray& out, const char* separators);

    // Splits into the words separated by runs of blanks, tabs and line feeds. The out array is
    // emptied first; returns the number of words.
    static int splitWords(const char* line, AStringArray& out);

private:
    static int capacityFor(int length);
    void reserve(int length);
    void assign(const char* bytes, int length);

    char* data_ = nullptr;
    int length_ = 0;
    int capacity_ = 0;
};

bool operator==(const char* text, const AString& string);
