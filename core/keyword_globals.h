#pragma once
// The program-wide state of the keyword text layer: the pending error text and the thumbnail save
// mode.
//
// Error text: one text that keeps the first warning or error the keyword reader met. Each command
// run from outside a handler (runOneCommand) empties it when it starts, so after a command it
// holds that command's first message, or nothing; readers show it after each command. Within one
// command only the first message is kept. Callers know it under three names, all reading the same
// text: getCommandErrorText, loadErrorMessage and keywordErrorText. Like the program's loaders,
// it belongs to one thread at a time.
//
// SaveMode: when on, pictures write their thumbnails into keyword text as hexadecimal text
// ("JPEGThumbnail"), when off as raw bytes ("JPEGBinaryThumbnail"). It starts off. Writers that
// need one form set it for the time of their writing and restore it (SaveModeScope). The same flag
// is known as thumbnailsAsText and as pictureWriteSwitch (pictures receive its negation as their
// "binary" argument).

#include <cstdarg>

// The longest error text kept, without its NUL.
constexpr int kCommandErrorTextLength = 1023;

// Copies the error text into buffer (cut to size - 1 bytes, NUL-terminated).
void getCommandErrorText(char* buffer, int size);
// The error text itself ("" when none); valid until the text next changes.
const char* loadErrorMessage();
const char* keywordErrorText();
bool hasCommandError();
void clearCommandErrorText();
// Formats a message into the error text unless it already holds one (the first error is kept).
void recordCommandError(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool getSaveMode();
void setSaveMode(bool on);
inline bool thumbnailsAsText() {
    return getSaveMode();
}
inline bool pictureWriteSwitch() {
    return getSaveMode();
}

// Sets SaveMode for its lifetime and restores the previous value afterwards.
class SaveModeScope {
  public:
    explicit SaveModeScope(bool on) : saved_(getSaveMode()) { setSaveMode(on); }
    ~SaveModeScope() { setSaveMode(saved_); }
    SaveModeScope(const SaveModeScope&) = delete;
    SaveModeScope& operator=(const SaveModeScope&) = delete;

  private:
    bool saved_;
};
