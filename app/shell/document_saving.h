#pragma once
// Save and Save As of the document from the program: the document saved under its file or one the
// user chooses (OrvikSceneManager::saveProjectAs), then the render windows, whose titles begin
// with the project's name, renamed with it when it was saved under another
// (RenderWindowRegistry::renameProjectInTitles).

class OrvikSceneManager;
class RenderWindowRegistry;
struct ProjectFileChoice;

// As saveProjectAs (0, kProjectSaveCancelled or the save's failure); file then holds the saved
// path. Without a registry no window is renamed.
int saveDocument(OrvikSceneManager& document, ProjectFileChoice& file, bool alwaysAsk,
                 RenderWindowRegistry* renderWindows);
