#include "text/installed_font_source.h"

#include "platform/fonts/installed_fonts.h"

namespace {

class SystemFontSource : public InstalledFontSource {
  public:
    void screenFaces(PtrArray<ScreenFace>& out) override {
        out.removeAll();
        for (const platform::fonts::FontFamily& family : platform::fonts::families())
            out.append({AString(family.fullName.c_str()), family.trueType});
    }

    bool listValues(PtrArray<ListValue>& out) override {
        out.removeAll();
        for (const platform::fonts::InstalledFontValue& value : platform::fonts::installed())
            out.append({AString(value.name.c_str()), AString(value.data.c_str())});
        return true;
    }

    AString fontsFolder() override { return AString(platform::fonts::fontsFolder().c_str()); }

    void refresh() override { platform::fonts::reload(); }
};

}  // namespace

InstalledFontSource& InstalledFontSource::system() {
    static SystemFontSource source;
    return source;
}
