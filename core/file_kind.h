#pragma once
// File kinds: the codes by which output images, movies and the file dialogs' filters name a kind
// of file, with each kind's extension, dialog description and pattern list.

// The codes are stored in files (render queue items keep their output kind) and must not change.
enum FileKind : int {
    kFileKindImages = 1,        // any image the program reads
    kFileKindQuickTime = 3,     // ".mov"
    kFileKindAvi = 4,           // ".avi"
    kFileKindPhotoshop = 5,     // ".psd"
    kFileKindPict = 6,          // ".pct"
    kFileKindTarga = 7,         // ".tga"
    kFileKindJpeg = 8,          // ".jpg"
    kFileKindBmp = 9,           // ".bmp"
    kFileKindPng = 10,          // ".png"
    kFileKindJpeg2000 = 11,     // ".jp2"
    kFileKindGif = 12,          // ".gif"
    kFileKindTiff = 13,         // ".tif"
    kFileKindIllustrator = 14,  // ".ai"
    kFileKindProjectVqp = 19,   // ".vqp"
    kFileKindProjectVqa = 20,   // ".vqa"
    kFileKindProjects = 22,     // ".vqp" and ".vqa"
    kFileKindText = 31,         // ".txt"
    kFileKindAllFiles = 34,     // "*.*"
};

// The extension written for an output kind (3 to 13, with its dot), or null for other kinds.
const char* fileKindExtension(int kind);

// True for the kinds whose files keep an alpha channel: Targa, PNG and TIFF.
bool fileKindHasAlpha(int kind);

// The description a file dialog shows for the kind, with " Sequence" appended when asked. The
// text lives in a buffer of the calling thread that the next call overwrites. An unknown kind
// prints a diagnostic and gives "".
const char* fileTypeDescription(int kind, bool sequence);
inline const char* fileKindDescription(int kind, bool sequence) {
    return fileTypeDescription(kind, sequence);
}

// The pattern list of the kind ("*.jpg;*.jpeg"); the text after the last pattern's "*." is the
// dialog's default extension. An unknown kind gives "".
const char* fileTypePattern(int kind);
