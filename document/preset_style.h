#pragma once
// OrvikPresetStyle: one entry of a preset library: a name, a thumbnail and one payload object of
// any persistent class (a preset's gradient, say). Unlike the swatches it names no scene member:
// it owns its payload and its picture.
//
// Block "OrvikPresetStyle": "Name" (quoted), the thumbnail lines ("ThumbnailSize", then the JPEG
// data as text when the preferences' save mode is on or the stream asks for text, else in binary),
// then the payload's own "begin <class>" ... "end <class>" block. A record without its thumbnail
// or its payload writes nothing and fails.
//
// Reading: the reader makes the record with an empty payload of the expected class; "begin" must
// name that class and hands the payload the lines that follow. A "begin" of any other class, or
// an "end" naming another class, fails. Thumbnail data that cannot be decoded leaves the record
// without a picture; the rest still reads.

#include <memory>

#include "core/a_string.h"
#include "core/command_enabler.h"

class CommandIO;
class vqPicture;

class OrvikPresetStyle : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "OrvikPresetStyle";
    // The longest name kept; a longer one is cut.
    static constexpr int kMaxName = 255;
    // The longest class name a "begin" line may give.
    static constexpr int kMaxClassName = 64;

    // Takes the payload (may be null: such a record writes nothing and reads no payload block).
    OrvikPresetStyle(const char* name, std::unique_ptr<CommandEnabler> value);
    ~OrvikPresetStyle() override;
    OrvikPresetStyle(const OrvikPresetStyle&) = delete;
    OrvikPresetStyle& operator=(const OrvikPresetStyle&) = delete;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<OrvikPresetStyle>(); }
    const char* getClassName() override { return kClassName; }

    const char* getName() const { return name_.c_str(); }
    void setName(const char* name);
    vqPicture* getThumbnail() const { return thumbnail_.get(); }
    // Takes the picture; null removes the thumbnail.
    void setThumbnail(std::unique_ptr<vqPicture> picture);
    CommandEnabler* getValue() const { return value_.get(); }
    // Takes the payload, deleting the previous one.
    void setValue(std::unique_ptr<CommandEnabler> value);
    // Kept for the preset libraries; the record itself never sets it.
    bool isLoaded() const { return loaded_; }
    void setLoaded(bool loaded) { loaded_ = loaded; }

  private:
    void registerCommands();
    static int writeThumbnailLines(CommandIO& io, OrvikPresetStyle& preset, const char*);
    static int readPayloadBegin(CommandIO& io, OrvikPresetStyle& preset);

    AString name_;
    std::unique_ptr<vqPicture> thumbnail_;
    std::unique_ptr<CommandEnabler> value_;
    bool loaded_ = false;
};
