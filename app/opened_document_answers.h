#pragma once
// What the program answers when a document has opened (ChangeKind::documentOpened): the managers
// and windows that keep something of a document are brought up to the new one. In this order,
// because each step reads what the one before left: the text blocks get their characters under
// their text-block nulls (older projects have none) before anything walks the objects; the camera
// manager forgets the closed document's views and, when the views are to follow, records the
// main camera as its current view; the tracks get timeline rows when the closed document's went
// with it; a new document is shown from standard view 5; the windows' titles name the document,
// however it was opened (the command line, the start-up dialog's recent list, the File menu); the
// frame manager reads the named workspaces again and shows an opened project's layout, window
// place and panel states.
//
// Subscribed before the views and panels, so that in the delivery that brings the notice they
// already find the managers answered. What is missing from the record (a test's program, a run
// being shut down) is passed over.

#include "core/change_notices.h"

class OrvikSceneManager;
struct AppManagers;

class OpenedDocumentAnswers : public ChangeListener {
  public:
    OpenedDocumentAnswers(OrvikSceneManager& manager, const AppManagers& managers);
    OpenedDocumentAnswers(const OpenedDocumentAnswers&) = delete;
    OpenedDocumentAnswers& operator=(const OpenedDocumentAnswers&) = delete;

    void onChanges(const ChangeSet& changes) override;

  private:
    OrvikSceneManager& manager_;
    const AppManagers& managers_;
    ScopedChangeSubscription subscription_;
};
