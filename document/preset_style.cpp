#include "document/preset_style.h"

#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "document/scene_manager.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/graphics/vq_thumbnail_keywords.h"

OrvikPresetStyle::OrvikPresetStyle(const char* name, std::unique_ptr<CommandEnabler> value)
    : value_(std::move(value)) {
    registerOncePerClass(this, &OrvikPresetStyle::registerCommands);
    setName(name);
}

OrvikPresetStyle::~OrvikPresetStyle() = default;

void OrvikPresetStyle::setName(const char* name) {
    const char* text = name ? name : "";
    name_ = AString(text, int(strnlen(text, kMaxName)));
}

void OrvikPresetStyle::setThumbnail(std::unique_ptr<vqPicture> picture) {
    thumbnail_ = std::move(picture);
}

void OrvikPresetStyle::setValue(std::unique_ptr<CommandEnabler> value) { value_ = std::move(value); }

void OrvikPresetStyle::registerCommands() {
    registerField<&OrvikPresetStyle::name_>(this, "Name");
    registerCommand(
        this, "ThumbnailSize",
        +[](CommandIO& io, OrvikPresetStyle& p) { return readThumbnailSize(io, p.thumbnail_); },
        &OrvikPresetStyle::writeThumbnailLines);
    registerCommand(
        this, "JPEGThumbnail", +[](CommandIO& io, OrvikPresetStyle& p) {
            return readThumbnailData(io, p.thumbnail_, false);
        });
    registerCommand(
        this, "JPEGBinaryThumbnail", +[](CommandIO& io, OrvikPresetStyle& p) {
            return readThumbnailData(io, p.thumbnail_, true);
        });
    registerCommand(this, "begin", &OrvikPresetStyle::readPayloadBegin);
    registerCommand(this, "end", &readBlockEnd);
}

// A preset library written in save mode keeps its pictures as text, as the project does.
int OrvikPresetStyle::writeThumbnailLines(CommandIO& io, OrvikPresetStyle& preset, const char*) {
    const bool asText = io.thumbnailsAsText() || sceneManagerServices().preferences().saveMode;
    return preset.thumbnail_->writeThumbnail(io, !asText);
}

int OrvikPresetStyle::writeCommands(CommandIO& io) {
    if (!thumbnail_ || !value_) return -1;
    const int result = writeFields(io, *this);
    if (result != 0) return result;
    return writeBlock(value_.get(), io);
}

int OrvikPresetStyle::readPayloadBegin(CommandIO& io, OrvikPresetStyle& preset) {
    char className[kMaxClassName + 1];
    if (io.readToken(className, sizeof className) < 0 || !preset.value_) return -1;
    if (std::strcmp(className, preset.value_->getClassName()) != 0) return -1;
    return io.pushTarget(preset.value_.get());
}
