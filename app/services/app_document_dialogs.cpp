#include "app/services/app_document_dialogs.h"

#include "core/scene.h"
#include "document/scene_naming.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/dialogs/vq_file_dialogs.h"
#include "toolkit/dialogs/vq_input_dialog.h"

int AppDocumentDialogs::askThreeButtonQuestion(const char* text, const char* button1,
                                               const char* button2, const char* button3,
                                               const char* title) {
    vqWindow* workspace = managers_.workspace();
    if (!workspace)
        return DocumentDialogs::askThreeButtonQuestion(text, button1, button2, button3, title);
    return vqAlert(workspace, text, button1, button2, button3, 0, title ? title : "");
}

bool AppDocumentDialogs::chooseFileOfKind(int fileKind, const char* prompt, std::string& path) {
    vqFileSpec chosen;
    const int kinds[1] = {fileKind};
    if (!chosen.chooseFileOfTypes(1, kinds, prompt, nullptr)) return false;
    path = chosen.path;
    return true;
}

bool AppDocumentDialogs::askForText(const char* prompt, std::string& text) {
    vqInputDialog dialog(kNameDialogId, nullptr, prompt, vqInputDialog::kPromptItem,
                         vqInputDialog::kEditItem, text.c_str(), "");
    char answer[Scene::kNameBufferSize] = {};
    if (dialog.runForText(answer, int(sizeof answer)) != 0) return false;
    text = answer;
    return true;
}

bool AppDocumentDialogs::chooseFileOfKinds(OpenChoice& choice) {
    vqFileSpec chosen;
    const int count = int(choice.kinds.size());
    const bool picked =
        choice.offerSkipAll
            ? chosen.chooseFileOfTypes2(count, choice.kinds.data(), choice.title.c_str(),
                                        &choice.skipAll)
            : chosen.chooseFileOfTypes(count, choice.kinds.data(), nullptr,
                                       choice.title.empty() ? nullptr : choice.title.c_str());
    if (!picked) return false;
    choice.path = chosen.path;
    return true;
}

bool AppDocumentDialogs::chooseFileToSave(SaveChoice& choice) {
    vqFileSpec chosen;
    int typeIndex = 0;
    int kind = 0;
    if (!chosen.chooseFileToSave(int(choice.kinds.size()), choice.kinds.data(), choice.prompt,
                                 choice.proposedName.c_str(), &kind, &typeIndex))
        return false;
    choice.path = chosen.path;
    choice.chosenKind = kind;
    return true;
}

bool AppDocumentDialogs::chooseArtworkFile(ArtworkOpenChoice& choice) {
    vqFileSpec chosen;
    if (!chosen.chooseFileToOpen(choice.optionsLocked, true, &choice.openAsLayers,
                                 &choice.layerCycle, &choice.useColors, &choice.dismantleGroups,
                                 &choice.moveToCenter, choice.owner))
        return false;
    choice.path = chosen.path;
    return true;
}

bool AppDocumentDialogs::chooseModelFileToImport(ModelImportChoice& choice) {
    vqFileSpec chosen;
    if (!chosen.chooseObjectFileToImport(choice.prompt, &choice.typeCode, &choice.scale,
                                         &choice.moveToCenter))
        return false;
    choice.path = chosen.path;
    return true;
}

bool AppDocumentDialogs::chooseModelFileToExport(ModelExportChoice& choice) {
    vqFileSpec chosen;
    if (!chosen.chooseObjectFileToExport(choice.prompt, &choice.typeCode, &choice.scope,
                                         &choice.quality, &choice.bakeTransforms, &choice.scale,
                                         choice.draftWording))
        return false;
    choice.path = chosen.path;
    return true;
}
