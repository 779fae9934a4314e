#pragma once
// What the text subsystem asks of the application (the services pattern is in core/services.h).
// The defaults are those of a program that owns no text manager.

#include "core/services.h"

class TextServices {
  public:
    virtual ~TextServices() = default;
    // Builds the installed-font catalogue when it has not been built yet (the application's text
    // manager, buildFontList without a menu). Text blocks call it before they read their
    // "MaxWidth" line, so that the runs read after it find their fonts. Nothing: the catalogue
    // stays as it is.
    virtual void ensureFontCatalogue() {}
};

inline TextServices& textServices() {
    return Service<TextServices>::get();
}
