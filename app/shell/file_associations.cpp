#include "app/shell/file_associations.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/product_name.h"
#include "platform/temp_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDesktopEntryName = "tolbrent.desktop";
constexpr const char* kMimePackageName = "tolbrent.xml";
constexpr const char* kIconSizeFolder = "icons/hicolor/48x48";

// The program path as one argument of a desktop entry's Exec line: quoted, with the characters
// the quotes keep special escaped, then escaped again as a string value ('\\' and '%%').
std::string execArgument(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\') value += '\\';
        if (c == '%') value += '%';
        value += c;
    }
    return value;
}

// Text between XML tags or in an attribute.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Written beside the file and renamed into place: the program rewrites these files at each start,
// and two programs starting at once, or a desktop reading meanwhile, must never see half a file.
bool writeTextFile(const fs::path& path, const std::string& text, std::string* why) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    platform::TempFile temp = platform::TempFile::beside(path.string(), ".tolbrent-desktop-");
    bool written = temp.isValid();
    for (size_t at = 0; written && at < text.size();) {
        const ssize_t n = ::write(temp.fd(), text.data() + at, text.size() - at);
        written = n > 0;
        if (written) at += size_t(n);
    }
    if (written && temp.replace(path.string()) == 0) return true;
    if (why) *why = "cannot write " + path.string();
    return false;
}

// The icon file of a resource: "<id>-<name>.png" in the folder.
fs::path iconFile(const fs::path& folder, int resource) {
    const std::string prefix = std::to_string(resource) + "-";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 && entry.path().extension() == ".png")
            return entry.path();
    }
    return {};
}

bool writeIconFile(const IconFileWriter& writeIcon, int resource, const fs::path& to,
                   std::string* why) {
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    if (writeIcon && writeIcon(resource, to.string())) return true;
    if (why) *why = "cannot write icon " + std::to_string(resource) + " to " + to.string();
    return false;
}

}  // namespace

const std::vector<FileAssociation>& fileAssociations() {
    static const std::vector<FileAssociation> table = {
        {".vqa", "Tolbrent.Dravolenter.Project", 220},
        {".vqp", "Tolbrent.Kestrovane.Project", 221},
        {".vqi", "Tolbrent.LightingStyle.Swatch", 222},
        {".vql", "Tolbrent.Lighting.Swatch", 223},
        {".vqm", "Tolbrent.Material.Swatch", 224},
        {".vqs", "Tolbrent.ObjectStyle.Swatch", 225},
        {".vqo", "Tolbrent.Object.Icon", 226},
    };
    return table;
}

std::string mimeTypeOf(const FileAssociation& association) {
    std::string type = "application/x-";
    for (const char* c = association.typeName; *c; ++c)
        type += *c == '.' ? '-' : char(std::tolower(static_cast<unsigned char>(*c)));
    return type;
}

std::string mimeIconNameOf(const FileAssociation& association) {
    std::string name = mimeTypeOf(association);
    name[name.find('/')] = '-';
    return name;
}

std::string desktopEntryText(const std::string& programPath) {
    std::string types;
    for (const FileAssociation& association : fileAssociations())
        types += mimeTypeOf(association) + ";";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + std::string(kShownProductName) + "\n"
           "GenericName=3D Titles and Logos\n"
           "Comment=Design, animate and render 3D titles and logos\n"
           "Exec=" + execArgument(programPath) + " %f\n"
           "Icon=" + std::string(kProgramIconName) + "\n"
           "Terminal=false\n"
           "Categories=Graphics;3DGraphics;\n"
           "MimeType=" + types + "\n";
}

std::string mimePackageText() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const FileAssociation& association : fileAssociations()) {
        // Globs match in any letter case unless told otherwise.
        text += "  <mime-type type=\"" + xmlEscaped(mimeTypeOf(association)) + "\">\n"
                "    <comment>" + xmlEscaped(association.typeName) + "</comment>\n"
                "    <icon name=\"" + xmlEscaped(mimeIconNameOf(association)) + "\"/>\n"
                "    <glob pattern=\"*" + xmlEscaped(association.extension) + "\"/>\n"
                "  </mime-type>\n";
    }
    return text + "</mime-info>\n";
}

IconFileWriter iconFilesCopiedFrom(const std::string& iconFolder) {
    return [folder = fs::path(iconFolder)](int resource, const std::string& path) {
        fs::path from = iconFile(folder, resource);
        std::error_code error;
        return !from.empty() &&
               fs::copy_file(from, path, fs::copy_options::overwrite_existing, error);
    };
}

bool writeDesktopFiles(const std::string& shareFolder, const std::string& programPath,
                       const IconFileWriter& writeIcon, std::string* why,
                       std::vector<std::string>* written) {
    if (programPath.find('\n') != std::string::npos) {
        if (why) *why = "the program's path holds a line break";
        return false;
    }
    const fs::path share(shareFolder);
    const fs::path entry = share / "applications" / kDesktopEntryName;
    const fs::path package = share / "mime" / "packages" / kMimePackageName;
    if (!writeTextFile(entry, desktopEntryText(programPath), why) ||
        !writeTextFile(package, mimePackageText(), why)) {
        return false;
    }
    std::vector<std::string> files = {entry.string(), package.string()};
    // The program's icon first, then each type's.
    std::vector<std::pair<int, fs::path>> icons = {
        {kProgramIconResource,
         share / kIconSizeFolder / "apps" / (std::string(kProgramIconName) + ".png")}};
    for (const FileAssociation& association : fileAssociations()) {
        icons.emplace_back(association.iconResource, share / kIconSizeFolder / "mimetypes" /
                                                         (mimeIconNameOf(association) + ".png"));
    }
    for (const auto& [resource, to] : icons) {
        if (!writeIconFile(writeIcon, resource, to, why)) return false;
        files.push_back(to.string());
    }
    if (written) written->insert(written->end(), files.begin(), files.end());
    return true;
}
