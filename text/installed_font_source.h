#pragma once
// InstalledFontSource: where the font catalogue learns which fonts are installed.
//
// The catalogue reads two things of the system, both shaped as the catalogue was designed to read
// them: the screen font faces (one per family, with the full name of its regular face and whether
// it has TrueType or OpenType outlines) and the installed-fonts list (one value per font file:
// the faces' full names with a "(TrueType)" or "(OpenType)" marker, faces of a collection joined
// by " & ", and the file). The bodies below read them from platform/fonts: the installed fonts of
// this machine. The catalogue asks Service<InstalledFontSource> (core/services.h), so a test puts
// in its own for its scope with ScopedService.

#include "core/a_string.h"
#include "core/ptr_array.h"
#include "core/services.h"

class InstalledFontSource {
  public:
    struct ScreenFace {
        AString fullName;
        bool trueType = false;  // TrueType or OpenType outlines
    };
    struct ListValue {
        AString name;
        AString data;  // the font file: an absolute path, or a name in the fonts folder
    };

    virtual ~InstalledFontSource() = default;

    // The screen font faces, in the order the system enumerates them.
    virtual void screenFaces(PtrArray<ScreenFace>& out);
    // The installed-fonts list; false when it cannot be read.
    virtual bool listValues(PtrArray<ListValue>& out);
    // The folder that file names without a folder are relative to.
    virtual AString fontsFolder();
    // Called before the catalogue is rebuilt on request, so that fonts installed or removed since
    // the last build are seen.
    virtual void refresh();
};
