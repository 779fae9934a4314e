#include "text/font_catalogue.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "text/font.h"

AString InstalledFont::limitName(const char* text) {
    if (!text) return AString();
    int length = int(std::strlen(text));
    if (length <= kMaxNameLength) return AString(text, length);
    length = kMaxNameLength;
    // Never end inside a UTF-8 sequence: back off over continuation bytes to the lead byte.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return AString(text, length);
}

namespace {

struct StyleWeight {
    const char* word;
    int weight;  // 0: leaves the weight unchanged
};

const StyleWeight kStyleWeights[] = {
    {"Plain", 0},    {"Standard", 0},     {"Roman", 0},        {"Regular", 400},
    {"Thin", 100},   {"ExtraLight", 200}, {"UltraLight", 200}, {"Light", 300},
    {"Medium", 500}, {"SemiBold", 600},   {"DemiBold", 600},   {"Demibold", 600},
    {"Bold", 700},   {"ExtraBold", 800},  {"UltraBold", 800},  {"Heavy", 900},
    {"Black", 900},
};

bool endsWithNoCase(const AString& text, const char* suffix) {
    const int n = int(std::strlen(suffix));
    return text.length() >= n && strcasecmp(text.c_str() + text.length() - n, suffix) == 0;
}

// The kind markers of the installed-fonts list, looked for in this order.
struct Marker {
    const char* text;
    int fileKind;
};
const Marker kMarkers[] = {
    {"(TrueType)", tolbrent::kFontFileTrueType},
    {"(True Type)", tolbrent::kFontFileTrueType},
    {"(OpenType)", tolbrent::kFontFileOpenType},
    {"(Open Type)", tolbrent::kFontFileOpenType},
};

bool isReadableFile(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// The font file a list value names: an absolute path as it stands; a plain name in the fonts
// folder, or the name itself when the fonts folder has no readable file of that name.
APath fontFilePath(const AString& data, const AString& fontsFolder) {
    APath path;
    if (data.length() > 0 && data[0] == '/') {
        path = data.c_str();
        return path;
    }
    AString joined = fontsFolder;
    if (!joined.isEmpty() && joined[joined.length() - 1] != '/') joined += '/';
    joined += data;
    if (joined.length() <= APath::kMaxLength && isReadableFile(joined.c_str())) {
        path = joined.c_str();
    } else {
        path = data.c_str();
    }
    return path;
}

// The global list owns its records.
struct GlobalFontList {
    InstalledFontList list{0, 10};
    ~GlobalFontList() { list.deleteAll(); }
};

GlobalFontList& globalList() {
    static GlobalFontList global;
    return global;
}

}  // namespace

int styleWordWeight(const char* word) {
    for (const StyleWeight& entry : kStyleWeights) {
        if (std::strcmp(entry.word, word) == 0) return entry.weight;
    }
    return -1;
}

void collectGdiFaces(InstalledFontSource& source, GdiFaceArray& out) {
    out.removeAll();
    PtrArray<InstalledFontSource::ScreenFace> faces;
    source.screenFaces(faces);
    for (const InstalledFontSource::ScreenFace& face : faces) {
        if (!face.trueType || face.fullName.isEmpty() || face.fullName[0] == '@') continue;
        GdiFace gdi;
        gdi.fullName = InstalledFont::limitName(face.fullName.c_str());
        bool listed = false;
        for (const GdiFace& other : out) {
            if (other.fullName == gdi.fullName) {
                listed = true;
                break;
            }
        }
        if (listed) continue;
        gdi.length = gdi.fullName.length();
        gdi.shortLength = gdi.length;
        if (gdi.length > 10 && endsWithNoCase(gdi.fullName, " Regular")) {
            gdi.shortLength = gdi.length - 8;
            gdi.hasRegularSuffix = true;
        }
        out.append(gdi);
    }
}

void matchFaceAndStyle(InstalledFont& record, const GdiFaceArray& faces) {
    record.italic = 0;
    record.weight = 400;
    const char* name = record.fullName.c_str();
    const int nameLength = record.fullName.length();

    // The longest face whose name begins the full name; one as long as the whole name ends the
    // search.
    const GdiFace* match = nullptr;
    int matchLength = 0;
    for (const GdiFace& face : faces) {
        if (face.length > nameLength || face.length <= matchLength) continue;
        if (strncasecmp(face.fullName.c_str(), name, size_t(face.length)) != 0) continue;
        match = &face;
        matchLength = face.length;
        if (face.length == nameLength) break;
    }
    if (!match) {
        for (const GdiFace& face : faces) {
            if (!face.hasRegularSuffix || face.shortLength > nameLength) continue;
            if (strncasecmp(face.fullName.c_str(), name, size_t(face.shortLength)) == 0) {
                match = &face;
                matchLength = face.shortLength;
                break;
            }
        }
    }
    if (!match) {
        record.faceName = record.fullName;
        return;
    }
    record.faceName = match->fullName;
    if (strcasecmp(name, match->fullName.c_str()) == 0) return;

    // Style words, read from the end of what follows the face's name.
    AString rest(name + matchLength, nameLength - matchLength);
    bool italicSeen = false;
    while (!rest.isEmpty()) {
        const int blank = rest.lastIndexOf(' ');
        AString word = rest.substring(blank + 1, rest.length() - 1);
        rest = blank > 0 ? rest.substring(0, blank - 1) : AString();
        if (word.isEmpty()) continue;  // runs of blanks
        if (!italicSeen && word == "Italic") {
            record.italic = 1;
            italicSeen = true;
            continue;
        }
        const int weight = styleWordWeight(word.c_str());
        if (weight < 0) break;
        if (weight > 0) record.weight = weight;
    }
}

void enumerateInstalledFonts(InstalledFontSource& source, InstalledFontList& list) {
    list.deleteAll();
    GdiFaceArray faces;
    collectGdiFaces(source, faces);

    PtrArray<InstalledFontSource::ListValue> values;
    if (!source.listValues(values)) return;
    const AString fontsFolder = source.fontsFolder();

    for (const InstalledFontSource::ListValue& value : values) {
        // The list holds names of at most 255 bytes and file names that fit a path.
        if (value.name.length() > InstalledFont::kMaxNameLength ||
            value.data.length() > APath::kMaxLength || value.data.isEmpty()) {
            continue;
        }
        int fileKind = -1;
        const char* marker = nullptr;
        for (const Marker& m : kMarkers) {
            marker = std::strstr(value.name.c_str(), m.text);
            if (marker) {
                fileKind = m.fileKind;
                break;
            }
        }
        if (!marker) continue;
        const int dataLength = value.data.length();
        if (dataLength >= 4 && std::strcmp(value.data.c_str() + dataLength - 4, ".otf") == 0) {
            fileKind = tolbrent::kFontFileOpenType;
        }
        int nameLength = int(marker - value.name.c_str());
        while (nameLength > 0 && value.name[nameLength - 1] == ' ')
            --nameLength;
        const AString names(value.name.c_str(), nameLength);
        const APath file = fontFilePath(value.data, fontsFolder);

        // A collection registers its faces under one value: "A & B & C".
        int from = 0;
        while (true) {
            const char* at = std::strstr(names.c_str() + from, " & ");
            const int end = at ? int(at - names.c_str()) : names.length();
            auto* record = new InstalledFont();
            record->fileKind = fileKind;
            record->filePath = file;
            record->fullName = AString(names.c_str() + from, end - from);
            matchFaceAndStyle(*record, faces);
            list.append(record);
            if (!at) break;
            from = end + 3;
        }
    }
}

InstalledFontList& getFontList() {
    return globalList().list;
}

int findInstalledFont(const char* name, bool& found) {
    const InstalledFontList& list = getFontList();
    for (int i = 0; name && i < list.count(); ++i) {
        if (list[i]->fullName == name) {
            found = true;
            return i;
        }
    }
    found = false;
    return 0;
}

int findInstalledFontIndex(const AString& name) {
    bool found = false;
    const int index = findInstalledFont(name.c_str(), found);
    return found ? index : -1;
}

InstalledFontSource& installedFontSource() {
    return Service<InstalledFontSource>::get();
}
