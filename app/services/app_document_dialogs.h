#pragma once
// The document's questions asked with the toolkit's alert over the workspace window, its name
// prompt with the toolkit's input dialog, and its file dialogs through the toolkit's file
// dialogs. The preferences dialog is the default's (none)
// until the program has one.

#include "app/services/app_managers.h"
#include "document/document_dialogs.h"

class AppDocumentDialogs : public DocumentDialogs {
  public:
    explicit AppDocumentDialogs(const AppManagers& managers) : managers_(managers) {}

    // Without a workspace window the first button, as before the workspace exists nobody could
    // answer.
    int askThreeButtonQuestion(const char* text, const char* button1, const char* button2,
                               const char* button3, const char* title) override;
    // The name dialog (dialog 1083), its text cut to a member name's length.
    bool askForText(const char* prompt, std::string& text) override;
    bool chooseFileOfKind(int fileKind, const char* prompt, std::string& path) override;
    bool chooseFileOfKinds(OpenChoice& choice) override;
    bool chooseArtworkFile(ArtworkOpenChoice& choice) override;
    bool chooseModelFileToImport(ModelImportChoice& choice) override;
    bool chooseModelFileToExport(ModelExportChoice& choice) override;
    bool chooseFileToSave(SaveChoice& choice) override;

  private:
    const AppManagers& managers_;
};
