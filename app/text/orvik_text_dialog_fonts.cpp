// The fonts of a text block: each run's font found among the installed fonts (a missing one
// replaced and reported), and the fonts loaded that the block's 3D characters are built from.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/text/orvik_font_pane.h"
#include "app/text/orvik_text_dialog.h"
#include "app/text/orvik_text_edit.h"
#include "text/font.h"
#include "text/font_catalogue.h"
#include "text/installed_font.h"
#include "text/text_block.h"
#include "toolkit/dialogs/vq_alert.h"

namespace {

constexpr int kMissingNamesListed = 3;

// The font a missing one is replaced by: "Times New Roman" when it is installed, else the first
// installed font (so that the characters still have outlines).
AString substituteFontName() {
    const AString preferred = TextAttr().Name;
    if (findInstalledFontIndex(preferred) >= 0) return preferred;
    const InstalledFontList& installed = getFontList();
    return installed.count() > 0 && installed[0] ? installed[0]->fullName : preferred;
}

// The character codes the run's font must provide: those of the characters of this run and of
// every later run on the same installed font, ascending, once each.
tolbrent::CharCodeArray codesOfFont(const TextBlock& block, int run, int installedIndex,
                                    const std::vector<int>& installedOfRun) {
    std::set<uint16_t> codes;
    for (int i = 0; i < block.getCharCount(); ++i) {
        const int r = block.getChar(i)->AttrIndex;
        if (r >= run && r < int(installedOfRun.size()) &&
            installedOfRun[size_t(r)] == installedIndex)
            codes.insert(block.getChar(i)->Char);
    }
    tolbrent::CharCodeArray out;
    for (uint16_t code : codes)
        out.append(code);
    return out;
}

}  // namespace

std::string OrvikTextDialog::missingFontsReport(int missingCount,
                                                const std::vector<std::string>& names) {
    char head[160];
    std::snprintf(head, sizeof head,
                  "\rUnable to find %d font%s. A substitute will be used.\rMissing fonts:\r",
                  missingCount, missingCount == 1 ? "" : "s");
    std::string text = head;
    for (size_t i = 0; i < names.size(); ++i) {
        if (int(i) == kMissingNamesListed) {
            text += "    ...";
            break;
        }
        text += "  - " + names[i] + "\r";
    }
    return text;
}

bool OrvikTextDialog::resolveTextBlockFonts(TextBlock& block, vqWindow* owner, bool report,
                                            bool substitute) {
    std::vector<std::string> missing;  // the first names met, for the report
    std::set<std::string> distinct;
    for (int r = 0; r < block.getAttrCount(); ++r) {
        TextAttr& run = *block.getAttr(r);
        const int index = findInstalledFontIndex(run.Name);
        run.Index = std::max(0, index);
        if (index >= 0) continue;
        const std::string name = run.Name.c_str();
        if (distinct.insert(name).second && missing.size() <= size_t(kMissingNamesListed))
            missing.push_back(name);
        if (substitute) {
            run.Name = substituteFontName();
            run.Index = std::max(0, findInstalledFontIndex(run.Name));
        }
    }
    if (!report || distinct.empty()) return true;
    const std::string text = missingFontsReport(int(distinct.size()), missing);
    return vqAlert(owner, text.c_str(), "OK", "Cancel", nullptr, 0, "") != 2;
}

void OrvikTextDialog::loadBlockFonts(TextBlock& block) {
    block.clearFonts();
    const InstalledFontList& installed = getFontList();
    // Each run's installed font: by its name, or the substitute the editor shows for a name that
    // is not installed. A run's index is no guide here: it counts the fonts of the block, not the
    // installed ones.
    std::vector<int> installedOfRun;
    for (int r = 0; r < block.getAttrCount(); ++r) {
        TextAttr& run = *block.getAttr(r);
        if (findInstalledFontIndex(run.Name) < 0) run.Name = substituteFontName();
        installedOfRun.push_back(findInstalledFontIndex(run.Name));
    }
    for (int r = 0; r < block.getAttrCount(); ++r) {
        TextAttr& run = *block.getAttr(r);
        const int index = installedOfRun[size_t(r)];
        if (index < 0 || index >= installed.count() || !installed[index]) continue;
        const InstalledFont& record = *installed[index];
        int position = -1;
        for (int f = 0; f < block.getFontCount() && position < 0; ++f)
            if (block.getFont(f)->fontName == record.fullName) position = f;
        if (position >= 0) {
            run.Index = position;
            continue;
        }
        const tolbrent::CharCodeArray codes = codesOfFont(block, r, index, installedOfRun);
        block.addFont(new tolbrent::Font(false, record.fileKind, record.fullName.c_str(),
                                         record.filePath.c_str(), &codes));
        run.Index = block.getFontCount() - 1;
    }
}

bool OrvikTextDialog::substituteEditorFonts() {
    markForRedraw();
    if (TextBlock* edited = textEdit_->getTextBlock())
        resolveTextBlockFonts(*edited, this, false, true);
    return true;
}

void OrvikTextDialog::adoptEditorFonts() {
    TextBlock* edited = textEdit_->getTextBlock();
    if (!edited) return;
    resolveTextBlockFonts(*edited, nullptr, false, true);
    if (edited->getCharCount() == 0) return;
    if (const TextAttr* last = edited->getCharAttr(edited->getCharCount() - 1))
        *currentAttr_ = *last;
    adoptFontName(currentAttr_->Name.c_str());
    currentAttr_->EmWidth = currentAttr_->measureEmWidth();
}
