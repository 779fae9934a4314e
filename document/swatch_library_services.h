#pragma once
// What the swatch library files and the document ask of the swatch libraries the application
// keeps (one list per kind, each its swatch manager's). The defaults are those of a program
// without the managers: no lists, so nothing is loaded, saved, found or kept.

#include <cstdint>

#include "core/services.h"

class OrvikStyle;
class SwatchLibraryList;

// The four swatch libraries, in the order they are saved.
enum class SwatchKind : uint8_t { material, objectStyle, light, lightingStyle };

class SwatchLibraryServices {
  public:
    virtual ~SwatchLibraryServices() = default;

    // The library list of a kind, which its folder is loaded into and saved from; null without
    // the managers (nothing is then loaded or saved).
    virtual SwatchLibraryList* swatchLibraryList(SwatchKind /*kind*/) { return nullptr; }
    // addSwatch hands the record over at a bin position (-2 and -2: the first free one) and
    // answers true when the list keeps it, the list deleting it from then on; false without a
    // list, and the record stays with whoever made it. findSwatch: the record of that name, or
    // null. removeSwatch: taken out of the list and deleted. emptySwatchList: the list emptied,
    // its swatches deleted. Without lists: false, null, nothing.
    virtual bool addSwatch(SwatchKind /*kind*/, OrvikStyle* /*swatch*/, int /*row*/,
                           int /*column*/) {
        return false;
    }
    virtual OrvikStyle* findSwatch(SwatchKind /*kind*/, const char* /*name*/) { return nullptr; }
    virtual void removeSwatch(SwatchKind /*kind*/, OrvikStyle* /*swatch*/) {}
    virtual void emptySwatchList(SwatchKind /*kind*/) {}
    // A library saved in full: 0, or its failure code. 0.
    virtual int saveSwatchLibrary(SwatchKind /*kind*/) { return 0; }
    // Around a project's read: the swatch folders scanned for new swatches, the libraries
    // loaded, the project's swatches merged with the library folders. Nothing.
    virtual void scanSwatchFolders() {}
    virtual void loadSwatchLibraries() {}
    virtual void mergeProjectSwatches() {}
};

inline SwatchLibraryServices& swatchLibraryServices() {
    return Service<SwatchLibraryServices>::get();
}
