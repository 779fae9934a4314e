#pragma once
// OrvikPrefs: the user's preferences while the program runs. The values themselves are the
// Preferences record (document/preferences_record.h) it is made of; this object adds what belongs
// to the user rather than to a project: the text favourites, the user-drawn bevel library, the
// custom edge library and the preview scenes that swatch thumbnails are drawn in.
//
// Two values are also program-wide variables that lower layers read (the ray bounce limit, the
// hard shading angle of new objects): OrvikSceneManager::applyPreferences and the setters here
// write both. The preferences concern neither the document nor its renderer: what a new document
// takes from them it reads when it is made.
//
// The scene manager owns it (OrvikSceneManager::preferences()); code without the manager at hand
// reaches it through SceneManagerServices::preferences(). UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/preferences_record.h"

class ProfileI;
class SceneX;
class TextAttr;

class OrvikPrefs : public Preferences {
  public:
    // Opening a project moves it to the front and keeps at most this many entries; the file may
    // carry kMaxRecentProjects.
    static constexpr int kMaxRecentAfterPush = 9;
    static constexpr const char* kUserDrawnBevelsSceneName = "UserDrawnBevelsStyles";
    static constexpr const char* kCustomEdgesSceneName = "UserEdgeStyles";
    static constexpr const char* kMaterialPreviewSceneName = "renderBalls";
    static constexpr const char* kLightPreviewSceneName = "direction";
    static constexpr const char* kObjectStylePreviewSceneName = "oStyleScene";
    // The bevel library's file in the per-user data folder.
    static constexpr const char* kUserDrawnBevelsFileName = "Tolbrent User-Drawn Bevels";
    // The folder of the program's data whose artwork files make the custom edge library.
    static constexpr const char* kCustomEdgesFolderName = "Custom Edges";

    // The defaults, the real-time sliders switched on program-wide, an empty bevel library.
    OrvikPrefs();
    virtual ~OrvikPrefs();
    OrvikPrefs(const OrvikPrefs&) = delete;
    OrvikPrefs& operator=(const OrvikPrefs&) = delete;

    // Every option back to its default (the program-wide variables with them); the lists, the
    // libraries and the preview scenes stay.
    void resetOptions();
    // The options of another set, through the setters (the program-wide variables follow); the
    // recent projects stay.
    void assignOptions(const Preferences& values);
    // Every value of the record, the recent projects with them (the program-wide variables
    // follow).
    void assign(const Preferences& values);

    // ---------------------------------------------------------------- scenes
    // Builds the three preview scenes, then loads the custom edge and the user-drawn bevel
    // libraries. True. Allocation failure throws.
    bool createPreviewScenes();
    // The preview scenes, each built on first use when createPreviewScenes has not run; null when
    // it could not be built.
    SceneX* getMaterialPreviewScene();
    SceneX* getLightPreviewScene();
    SceneX* getObjectStylePreviewScene();
    SceneX* getUserDrawnBevelScene() const { return userDrawnBevels_.get(); }
    // Null until loadCustomEdges has run.
    SceneX* getCustomEdgeScene() const { return customEdges_.get(); }

    // ---------------------------------------------------------------- options
    int getShaderTextureWidth() const { return shaderTextureWidth; }
    void setShaderTextureWidth(int width);
    int getShaderTextureHeight() const { return shaderTextureHeight; }
    void setShaderTextureHeight(int height);
    int getMaxBounces() const { return maxBounces; }
    void setMaxBounces(int bounces);
    int getMaxShadowBounces() const { return maxShadowBounces; }
    void setMaxShadowBounces(int bounces);
    void setAdvancedGLLighting(uint8_t on) { advancedGLLighting = on != 0; }
    void setRealtimeSliders(bool on) { realtimeSliders = on; }

    // ---------------------------------------------------------------- recent projects
    int getRecentCount() const { return int(recentProjects.size()); }
    // No range check.
    const char* getRecentPath(int index) const { return recentProjects[size_t(index)].c_str(); }
    // The file's lines: appended while the list holds fewer than kMaxRecentProjects.
    void addRecentFromPrefs(const char* path);
    // A project opened or saved: its entry (exact comparison) moved or added to the front, the
    // list then cut to kMaxRecentAfterPush when it reached kMaxRecentProjects.
    void pushRecent(const char* path);
    void removeRecent(int index);
    void clearRecent() { recentProjects.clear(); }

    // ---------------------------------------------------------------- text favourites
    int getTextFavouriteCount() const { return int(textFavourites_.size()); }
    // Null out of range.
    TextAttr* getTextFavourite(int index) const;
    void clearTextFavourites();
    bool hasTextFavourite(const char* name) const;
    // Appends a copy with Index -1; the new record.
    TextAttr* addTextFavourite(const TextAttr& attributes);
    // Replaces the attributes of the favourite of that name (keeping the name) or appends a copy
    // under it; the favourite's index.
    int setTextFavourite(const char* name, const TextAttr& attributes);
    // The first favourite whose stored style equals the attributes whatever their names; -1.
    int findTextFavourite(const TextAttr& attributes) const;
    void removeTextFavourite(int index);
    std::vector<std::unique_ptr<TextAttr>>& getTextFavourites() { return textFavourites_; }

    // ---------------------------------------------------------------- user-drawn bevels
    // The library file's path (the per-user data folder, made when missing).
    static std::string userDrawnBevelsPath();
    // A new empty library, then the file's profiles read into it: 0, the first failing command's
    // result (its message shown), or the open result when the file cannot be opened (no
    // message: the library is simply empty).
    int loadUserDrawnBevels();
    // Writes every profile of the library, when it holds any, through a file beside the library
    // file renamed into place: 0, or the failure's code with the "Unable to open" message (the
    // file is then unchanged). An empty library writes nothing.
    int saveUserDrawnBevels();

    // ---------------------------------------------------------------- custom edges
    // A new empty library filled from every artwork file of the "Custom Edges" folder of the
    // program's data, in directory order. True.
    bool loadCustomEdges();
    // The profiles the artwork file makes, added to the library with their outlines normalised.
    void importCustomEdgeFile(const char* path);
    // The first profile of the library whose source label ("<file>.<ext>:<layer>") equals the
    // label; null.
    ProfileI* findCustomEdge(const char* label) const;

  private:
    // The options' program-wide variables set from the fields.
    void applyProgramWideOptions();

    std::unique_ptr<SceneX> customEdges_;
    std::unique_ptr<SceneX> userDrawnBevels_;
    std::unique_ptr<SceneX> materialPreview_;
    std::unique_ptr<SceneX> lightPreview_;
    std::unique_ptr<SceneX> objectStylePreview_;
    std::vector<std::unique_ptr<TextAttr>> textFavourites_;
};

// The source label of a profile read from artwork: the source file's name with its extension
// (no folders), ":" and the layer the outline came from.
std::string formatIllustratorSourceLabel(const ProfileI& profile);
