#pragma once
// APath: a file or folder path in a fixed buffer of PATH_MAX (4096) bytes, so it holds every path
// the system can open (at most 4095 bytes of text), with '/' separators.
//
// Every way of setting or growing a path cuts over-long text at 4095 bytes (never inside a UTF-8
// character), so a path never overflows its buffer and copying one is a plain byte copy. Paths
// read from stored files may come from other systems; setPath, setPlain and setFromText turn
// their separators into '/'.

#include <cstddef>

class APath {
  public:
    // Linux's PATH_MAX, its NUL included: a path the system opens is never cut.
    static constexpr int kBufferSize = 4096;
    static constexpr int kMaxLength = kBufferSize - 1;

    APath() { text_[0] = '\0'; }
    APath(const char* text);  // NOLINT(google-explicit-constructor): paths are made from text
    APath(const APath& other) = default;
    APath& operator=(const APath& other) = default;

    // Takes the text unchanged (cut at kMaxLength bytes); null gives the empty path.
    APath& operator=(const char* text);

    // Exact byte comparison.
    bool operator==(const char* text) const;
    bool operator==(const APath& other) const;

    const char* c_str() const { return text_; }
    int length() const;
    bool isEmpty() const { return text_[0] == '\0'; }

    // Copies the path into buf, cut to size - 1 bytes and NUL-terminated.
    void copyTo(char* buf, int size) const;

    // With convert clear the text is taken unchanged. With convert set a foreign path is turned
    // into '/' form: backslashes become '/' when the text has any (the ':' of a drive letter is
    // not a separator), otherwise the ':' separators of a colon path do. A path starting with
    // '/' is this system's own and is taken unchanged (a backslash is a character of its names).
    void setPath(const char* text, bool convert);

    // Takes the text with every backslash turned into '/'.
    void setPlain(const char* text);

    // Sets the path from a path text stored in a file:
    //  - an empty text, or one starting with ',', gives the empty path;
    //  - a trailing pair of comma-separated integers ("...,12,-3") is cut off;
    //  - a text with backslashes has them turned into '/'; a colon path (colons and no '/')
    //    has its colons turned into '/' and, when it then does not start with '/', gets
    //    "/Volumes/" in front.
    void setFromText(const char* text);

    // Adds the component, with a '/' between unless the path ends with one (an empty path takes
    // the component alone); backslashes in the component become '/'. Null changes nothing.
    void append(const char* component);
    // Adds one file name as it is, with a '/' between as append does: a backslash in it is part
    // of the name on this system (a swatch may be called "Gold\Leaf"), where append takes it for
    // a separator of a path stored elsewhere. Null changes nothing.
    void appendName(const char* name);

    // out = this path with the component appended.
    void copyAndAppend(APath* out, const char* component) const;

    // The last component (after the last '/', or the whole path) into buf, cut to size - 1 bytes
    // and NUL-terminated; the empty path gives "".
    void getFileName(char* buf, int size) const;

    // Replaces the last component (after the last '/', or the whole path) by the name.
    void setFileName(const char* name);

    // Cuts the path at its last '/', keeping the '/' when asked; a path without '/' stays.
    void removeLastComponent(bool keepSlash);

    // On the file name (the last component): a name of 4 characters or fewer is left as it is;
    // when a '.' stands at one of its last five positions (the one nearest the end wins),
    // everything after that dot becomes the extension; otherwise "." and the extension are
    // appended. The extension is given without its dot (a leading '.' is ignored).
    void setExtension(const char* extension);

    // Removes an extension of at most three characters (the last '.' in the last four
    // characters of the file name, not at its first position), then appends the file kind's
    // extension (core/file_kind.h); for a kind without one the path stays as it was.
    void setKindExtension(int fileKind);

    // On the file name: when it is longer than 4 characters, a '.' stands at one of its last
    // five positions (nearest the end first) and at least strlen(text) characters precede that
    // dot, the characters just in front of the dot are overwritten by the text ("####" names an
    // image sequence). Otherwise nothing changes.
    void overwriteBeforeExtension(const char* text);

    // True when the path names an existing file or folder.
    bool exists() const;

    // Creates the folder path + '/' + name (the path itself for null). True when it was made;
    // false when it exists already or its parent folder is missing.
    bool createFolder(const char* name) const;

    // Deletes the file, or the folder with everything in it (links are removed, never followed).
    // A missing path changes nothing. 0, or -1 when something could not be deleted.
    int remove() const;

    // Renames or moves the file or folder to the destination, which must not exist yet; a file
    // also moves between file systems. 0, or -1.
    int moveTo(const char* destination) const;
    int moveTo(const APath& destination) const { return moveTo(destination.c_str()); }

  private:
    void assign(const char* text, int length);
    // Start of the last component.
    int fileNameStart() const;
    void appendComponent(const char* component, bool backslashSeparates);

    char text_[kBufferSize];
};
