#pragma once
// The program-wide state of the keyword text layer: the thumbnail save mode. (The errors a read
// meets belong to its stream: CommandIO::errorText.)
//
// SaveMode: when on, pictures write their thumbnails into keyword text as hexadecimal text
// ("JPEGThumbnail"), when off as raw bytes ("JPEGBinaryThumbnail"). It starts off. Writers that
// need one form set it for the time of their writing and restore it (SaveModeScope). The same flag
// is known as thumbnailsAsText and as pictureWriteSwitch (pictures receive its negation as their
// "binary" argument).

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
