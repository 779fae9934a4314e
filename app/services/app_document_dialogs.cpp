#include "app/services/app_document_dialogs.h"

#include "toolkit/dialogs/vq_alert.h"

int AppDocumentDialogs::askThreeButtonQuestion(const char* text, const char* button1,
                                               const char* button2, const char* button3,
                                               const char* title) {
    vqWindow* workspace = managers_.workspace();
    if (!workspace)
        return DocumentDialogs::askThreeButtonQuestion(text, button1, button2, button3, title);
    return vqAlert(workspace, text, button1, button2, button3, 0, title ? title : "");
}
