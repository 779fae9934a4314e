#pragma once
// What text blocks ask of the layers above the text subsystem: the application (the installed-
// font catalogue is built by the text manager the application owns) and the scene objects, whose
// faces are the text-character profiles (ProfileT, which the text subsystem itself defines). The
// application installs the hooks at start-up; every hook may be null, and then the block does
// without: no catalogue is built on reading, and no object counts as showing a character.

class SceneMember;

struct TextBlockHooks {
    // Builds the installed-font catalogue when it has not been built yet (the text manager's
    // buildFontList without a menu). Called before a block reads its "MaxWidth" line, so that the
    // runs read after it find their fonts.
    void (*ensureFontCatalogue)() = nullptr;

    // The face profile of an extruded object; null for any other member. Only a face that is a
    // text-character profile makes the object a text character.
    SceneMember* (*characterProfile)(SceneMember* object) = nullptr;

    // True for a null object that stands for a text block (a NULL or GROUP_NULL primitive of null
    // type 1).
    bool (*isTextBlockNull)(SceneMember* object) = nullptr;
};

void setTextBlockHooks(const TextBlockHooks& hooks);
const TextBlockHooks& getTextBlockHooks();
