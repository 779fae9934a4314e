#pragma once
// ShaderImage ("Image Texture"): textures a surface with a picture or a movie. It keeps its
// file's path and refers by name to an ImageMap of the scene, which owns the image file, its
// domain and the movie timing; every sample goes through that map and the image cache. An unbound
// shader makes its map ("ImageMap.1" made unique) in the document scene at its first
// evaluation, except while the ports are frozen (the renderers' parallel loops), when it shows
// nothing: the renderers' preparation evaluates every shader once before the loops.
//
// Block "ShaderImage": the base lines, then "image \"<path>\"".

#include <string>

#include "core/a_path.h"
#include "core/name_ref.h"
#include "materials/shader.h"

class ImageMap;

class ShaderImage : public Shader {
  public:
    static constexpr const char* kClassName = "ShaderImage";

    ShaderImage();
    ~ShaderImage() override = default;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<ShaderImage>(); }
    const char* getClassName() override { return kClassName; }

    // Base fields and path; the reference only when both maps belong to one scene.
    Shader& assign(const Shader& other) override;
    void moveToScene(Scene* target, Scene* source, int copyMode) override;
    // equalsBase and the same path text.
    bool isEqual(const Shader& other) const override { return equalsSettings(other); }
    bool equalsSettings(const Shader& other) const override;
    // The same path and the same map.
    std::unique_ptr<Shader> clone() const override;

    const char* getTypeName() const override { return "Image"; }
    const char* getDisplayName() const override { return "Image Texture"; }
    // "<file name>\rDouble-click to choose a different image", or "Double-click to choose an
    // image" without a path. Each shader keeps its own text.
    const char* getHelpText() const override;
    void resetToDefaults() override;
    bool hasEditor() const override { return true; }
    // The movie timing dialog for a bound movie (".mov", ".avi", any case) unless a flag is set;
    // otherwise the image chooser. True when a picture was chosen; false when the choice was
    // cancelled (nothing changes, nothing is to be shown again) or the file cannot be read.
    bool openEditor(vqWindow* caller, int commandId, int word1, int word2) override;

    double getAspect() const override;
    bool hasTransparency() const override;
    void evaluate(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                  double time, bool pointSample, int passA, int passB) const override;
    void getResolution(int& width, int& height) const override;
    double getTimeValue() const override;
    bool isImageMissing() const override;
    void collectMissingImages(PtrArray<ImageFile*>& list) const override;
    void relinkImage(Scene* scene) override;
    void markSourceInUse() override;

    const APath& getImagePath() const { return imagePath_; }
    // The path as given; the map is unbound so that the next use binds one for it.
    void setImagePath(const char* path);
    // Binds the map and takes its path when it has one.
    void setImageMap(const NameRef& ref);
    // The bound map, or null.
    ImageMap* getImageMap() const;
    const NameRef& getImageMapRef() const { return imageMap_; }

    // True for a file name ending in a '.' and three letters "mov" or "avi" in any case.
    static bool isMovieName(const char* path);

  private:
    void registerCommands();
    // Binds a new map for the path in the scene (or unbinds for an empty path).
    void createMap(Scene* scene);
    static int readImage(CommandIO& io, ShaderImage& shader);
    static int writeImage(CommandIO& io, ShaderImage& shader, const char* keyword);

    APath imagePath_;
    NameRef imageMap_;
    mutable std::string helpText_;
};
