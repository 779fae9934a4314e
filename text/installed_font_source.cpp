#include "text/installed_font_source.h"

#include "platform/fonts/installed_fonts.h"

void InstalledFontSource::screenFaces(PtrArray<ScreenFace>& out) {
    out.removeAll();
    for (const platform::fonts::FontFamily& family : platform::fonts::families())
        out.append({AString(family.fullName.c_str()), family.trueType});
}

bool InstalledFontSource::listValues(PtrArray<ListValue>& out) {
    out.removeAll();
    for (const platform::fonts::InstalledFontValue& value : platform::fonts::installed())
        out.append({AString(value.name.c_str()), AString(value.data.c_str())});
    return true;
}

AString InstalledFontSource::fontsFolder() {
    return AString(platform::fonts::fontsFolder().c_str());
}

void InstalledFontSource::refresh() {
    platform::fonts::reload();
}
