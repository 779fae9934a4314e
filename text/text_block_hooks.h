#pragma once
// What text blocks ask of the layers above the text subsystem: the application (the installed-
// font catalogue is built by the text manager the application owns) and the scene objects whose
// faces are text-character profiles. The application installs the hooks at start-up; every hook
// may be null, and then the block does without: no catalogue is built on reading, and no object
// counts as showing a character.

class SceneMember;
class TextBlock;

struct TextBlockHooks {
    // Builds the installed-font catalogue when it has not been built yet (the text manager's
    // buildFontList without a menu). Called before a block reads its "MaxWidth" line, so that the
    // runs read after it find their fonts.
    void (*ensureFontCatalogue)() = nullptr;

    // The text-character profile an object shows: the face profile of an extruded object when
    // that profile is of the text-character kind; null for any other member.
    SceneMember* (*characterProfile)(SceneMember* object) = nullptr;
    // The text block a text-character profile names, or null when it names none that is live.
    TextBlock* (*profileTextBlock)(SceneMember* profile) = nullptr;
    // The index in that block of the character a text-character profile shows.
    int (*profileCharIndex)(SceneMember* profile) = nullptr;

    // True for a null object that stands for a text block (a NULL or GROUP_NULL primitive of null
    // type 1).
    bool (*isTextBlockNull)(SceneMember* object) = nullptr;
};

void setTextBlockHooks(const TextBlockHooks& hooks);
const TextBlockHooks& getTextBlockHooks();
