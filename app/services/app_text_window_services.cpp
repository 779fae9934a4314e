#include "app/services/app_text_window_services.h"

#include <vector>

#include "app/text/orvik_text_dialog.h"
#include "app/text/orvik_text_edit.h"
#include "document/preferences.h"
#include "platform/ui/window_geometry.h"
#include "text/text_block.h"
#include "text/text_layout.h"
#include "toolkit/window/vq_loops.h"

namespace {

constexpr const char* kTextWindowTitle = "3D Text";

}  // namespace

void AppTextWindowServices::layoutTextBlock(TextBlock& block) {
    LineTable lines;
    TextAttr defaultAttr;
    ::layoutTextBlock(block, lines, block.getMaxWidth(), defaultAttr);
}

void AppTextWindowServices::runTextWindow(TextWindowRun& run) {
    TextDialogContext context;
    context.textManager = managers_.textManager;
    context.prefs = managers_.preferences;
    context.sceneManager = managers_.sceneManager;
    context.objectManager = managers_.objectManager;
    context.trackManager = managers_.trackManager;
    if (managers_.preferences) context.undoLimit = managers_.preferences->numberUndos;
    context.commands = managers_.commandContext();
    OrvikTextDialog dialog(vqRect(0, 0, run.rect[2], run.rect[3]), kTextWindowTitle, run.block,
                           run.rect[0], run.rect[1], run.fontName.c_str(), run.ownTrack,
                           run.temporary, context);
    dialog.setCenterBlockChecked(run.centreCheck);
    dialog.setWhitespaceChecked(run.whitespaceCheck);
    if (dialog.substituteEditorFonts() && run.block && run.block->getCharCount() > 0)
        dialog.adoptEditorFonts();
    OrvikTextEdit* edit = dialog.getTextEdit();
    if (run.keptEditorText)
        edit->setScrap(*run.keptEditorText, run.keptValues[0], run.keptValues[1]);
    dialog.setKeyboardFocus(edit);
    vqRunModalLoop(&dialog);

    // An empty clipboard is not kept: its block would only add a member to the document.
    edit->copyScrap(run.keptEditorText, run.keptValues[0], run.keptValues[1]);
    if (run.keptEditorText && run.keptEditorText->getCharCount() == 0) run.keptEditorText.reset();
    if (platform::Win* native = dialog.getNativeHandle()) {
        const platform::Rect shown = platform::windowRect(native);
        run.rect[0] = shown.left;
        run.rect[1] = shown.top;
        run.rect[2] = shown.width();
        // The window's content is the size it was opened with; the height handed back counts
        // the title bar as well, which the remembered size leaves out again.
        run.rect[3] = shown.height() + TextWindowServices::kTitleBarHeight;
    }
    run.applied = dialog.isOkPressed();
    run.endBlock = dialog.getTextBlock();
    run.centreCheck = dialog.isCenterBlockChecked();
    run.whitespaceCheck = dialog.isWhitespaceChecked();
    dialog.hide();
}

bool AppTextWindowServices::checkTextBlockFonts(TextBlock& block, bool alert) {
    return OrvikTextDialog::resolveTextBlockFonts(block, nullptr, alert, false);
}

void AppTextWindowServices::loadTextBlockFonts(TextBlock& block) {
    OrvikTextDialog::loadBlockFonts(block);
}
