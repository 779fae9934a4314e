#pragma once
// Swatches: the named library entries with a thumbnail that the bins show and the user drags onto
// a scene. A swatch does not hold its material, extrusion style or light: it holds a counted name
// handle into an owner scene, and the member bearing that name lives there like any other. A
// lighting style is the exception: it owns a scene of its own holding its lights, and its handle
// only reserves its name in the owner scene.
//
// Block "<class>" (the class name): the thumbnail lines ("ThumbnailSize", then the JPEG data in
// binary form), the kind's own lines (object styles: "Description", "UseDefaultScene",
// "NeedsUpdate"; lighting styles: "Description"), then the member inside a "begin SceneX" block of
// a scratch scene, so that a swatch file stands alone. A swatch with no member writes nothing and
// fails. Reading: "Name" binds the handle to a member already read into the owner scene and puts
// the swatch in its kind's library list; "begin SceneX" reads the embedded members straight into
// the owner scene (lighting styles: into a new style scene); "BinPosition" lines of older files
// are read and ignored.
//
// Ownership: a swatch belongs to its kind's library list once the list has taken it (isListed);
// until then, and always when the program has no list (SceneManagerServices::addSwatch answers
// false), it belongs to whoever made it. While placed in a bin (row and column 0 or more) its
// member is permanent in the owner scene, so purging unused members keeps it. A swatch holds a
// handle into its owner scene's name table: it is deleted before that scene.
//
// Thumbnails (swatch_thumbnails.cpp): rendered on demand at the size asked, kept until stale.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/a_string.h"
#include "core/command_enabler.h"
#include "core/name_ref.h"
#include "core/ptr_array.h"
#include "document/scene_manager.h"

class CommandIO;
class ImageFile;
class LightX;
class MaterialX;
class ObjectXStyle;
class SceneMember;
class SceneX;
class vqPicture;

class OrvikStyle : public CommandEnabler {
  public:
    // Bin position of a swatch not placed; also "the first free position" for the lists.
    static constexpr int kUnplaced = -2;
    // The longest description kept (a longer one read is ignored).
    static constexpr int kMaxDescription = 254;

    explicit OrvikStyle(SceneX* ownerScene);
    ~OrvikStyle() override;
    OrvikStyle(const OrvikStyle&) = delete;
    OrvikStyle& operator=(const OrvikStyle&) = delete;

    virtual SceneX* getOwnerScene() const { return ownerScene_; }
    // The handle's name, "" when empty.
    virtual const char* getName() const;
    // The name is made a legal file name in place (size bytes); false when the owner scene holds
    // it already (in any letter case) or there is no member; else the rename is recorded for undo
    // and the member renamed.
    virtual bool setName(char* name, int size);
    virtual const NameRef& getMemberRef() const { return memberRef_; }
    // A non-null scene becomes the owner scene.
    virtual void setMemberRef(const NameRef& ref, SceneX* scene);

    virtual int getMark() const { return mark_; }
    virtual int getBinRow() const { return binRow_; }
    virtual int getBinColumn() const { return binColumn_; }
    // Also makes the member permanent when both are 0 or more, not permanent otherwise.
    virtual void setBinPosition(int row, int column);

    // ---- thumbnails (swatch_thumbnails.cpp) ----
    // Deletes the current picture and renders a new one of the size (null when the swatch has
    // nothing to show); it becomes the thumbnail, no longer stale.
    virtual vqPicture* renderThumbnail(int width, int height) = 0;
    // Renders again only when stale, at the present picture's size; nothing without a picture.
    virtual void rebuildThumbnail();
    // -1 on either side: the present picture, never rendered. Otherwise the present picture when
    // it is fresh and of the size, else a new rendering; *reRendered (when given) tells whether it
    // was rendered for a swatch placed beyond the bin's first row and column.
    virtual vqPicture* getThumbnail(int width, int height, bool* reRendered);
    // Takes the picture (none: the thumbnail becomes stale).
    virtual void setThumbnail(std::unique_ptr<vqPicture> picture);
    virtual void setThumbnailStale(bool stale) { thumbnailStale_ = stale; }
    bool isThumbnailStale() const { return thumbnailStale_; }

    virtual void setMarkOne() { mark_ = 1; }
    virtual void setMarkTwo() { mark_ = 2; }
    virtual void clearMark() { mark_ = 0; }

    virtual bool hasMovie() = 0;
    // Empties the list, then adds the movies (image maps) the member uses.
    virtual void collectMovies(PtrArray<SceneMember*>& movies) = 0;

    // ---- texture maps: the image files of the swatch's materials that could not be loaded
    // (lights and lighting styles have none); the bins badge such a swatch.
    bool hasMissingImageMaps();
    // Empties the list, then adds each missing image file once.
    virtual void collectImageFiles(std::vector<ImageFile*>& /*files*/) {}
    // The textures of the swatch's materials are made again at their next use.
    virtual void markTexturesStale() {}

    // True once the kind's library list has taken the swatch (it deletes it then).
    bool isListed() const { return listed_; }
    // A number no other swatch record of the run has had: one that keeps a pointer to a swatch it
    // does not own tells by it whether the record now listed at that address is still the same.
    uint64_t serial() const { return serial_; }
    // The member the handle names, or null.
    SceneMember* getMember() const;
    // The thumbnail as it stands, or null.
    vqPicture* thumbnail() const { return thumbnail_.get(); }

  protected:
    // Takes the first free bin position in the kind's list, when the program has one.
    void addToLibrary(SwatchKind kind);
    // The handle names the owner scene's entry of the name (entered without a member when
    // absent).
    void bindName(const char* name);
    // A unique, legal name of the owner scene from the base: made unique, made a legal file name,
    // and made unique once more when the scene holds the result in another letter case.
    AString uniqueDefaultName(const char* base) const;
    // A copy of the other's thumbnail (none when it has none), fresh when there is one.
    void copyThumbnailOf(OrvikStyle& other);
    // The common end of renderThumbnail: the picture kept, no longer stale.
    vqPicture* keepRendered(std::unique_ptr<vqPicture> picture);
    // The member's permanent mark, when there is a member.
    void markMemberPermanent(bool on);

    // The lines every kind starts with and ends with, and the handlers of the shared keywords.
    static void registerBaseCommands(CommandTable* table);
    int writeThumbnailLines(CommandIO& io);
    // The member in a scratch scene of that name, written as its "begin SceneX" block.
    int writeMemberScene(CommandIO& io, const char* sceneName);
    // "Name" for the three member kinds: the owner scene's member of the type, bound and listed.
    int readMemberName(CommandIO& io, int memberType, SwatchKind kind);
    // "begin SceneX": the owner scene becomes the stream's target.
    int readOwnerSceneBegin(CommandIO& io, int tokenLimit, int memberType);
    // "end <class>": a record still without a member takes the first member of its type that its
    // scene block brought in (and joins its library), then leaves the target stack.
    int readRecordEnd(CommandIO& io, int tokenLimit, SwatchKind kind);
    void bindEmbeddedMember(SwatchKind kind);

    static int readThumbnailSizeLine(CommandIO& io, OrvikStyle& style);
    static int readThumbnailData(CommandIO& io, OrvikStyle& style, bool binary);

    SceneX* ownerScene_ = nullptr;
    NameRef memberRef_;
    bool thumbnailStale_ = true;
    std::unique_ptr<vqPicture> thumbnail_;
    int16_t binRow_ = kUnplaced;
    int16_t binColumn_ = kUnplaced;
    uint8_t mark_ = 0;
    bool listed_ = false;
    // The member type of the scene block being read and how many the owner scene held before it.
    int embeddedType_ = -1;
    int membersBeforeBlock_ = 0;

  private:
    static inline std::atomic<uint64_t> lastSerial_{0};
    const uint64_t serial_ = lastSerial_.fetch_add(1, std::memory_order_relaxed) + 1;
};

class OrvikMaterialStyle : public OrvikStyle {
  public:
    static constexpr const char* kClassName = "OrvikMaterialStyle";
    static constexpr const char* kDefaultName = "New Material.";

    // The reader form: a unique default name, no member yet.
    explicit OrvikMaterialStyle(SceneX* ownerScene);
    // A copy of the holder's material into the target under the name (empty: the default name)
    // and copy mode, permanent, with a copy of the holder's thumbnail. When the holder has no
    // material (or it cannot be copied) the style holds none, under a unique default name.
    OrvikMaterialStyle(SceneX* target, OrvikMaterialStyle& holder, const char* name, int copyMode);
    // A swatch of the material: a library swatch of its name is removed first; a material of
    // another scene is copied into the target under the mode.
    OrvikMaterialStyle(SceneX* target, MaterialX& material, int copyMode);
    ~OrvikMaterialStyle() override;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<OrvikMaterialStyle>(); }
    const char* getClassName() override { return kClassName; }
    vqPicture* renderThumbnail(int width, int height) override;
    bool hasMovie() override;
    void collectMovies(PtrArray<SceneMember*>& movies) override;
    void collectImageFiles(std::vector<ImageFile*>& files) override;
    void markTexturesStale() override;

    MaterialX* getMaterial() const;
    // While set, the thumbnail renders as a draft: one ray where the material blurs over many
    // and a single bounce, so that a value dragged in the editor follows the pointer; the editor
    // renders it in full again when the drag ends.
    void setDraftThumbnail(bool draft) { draftThumbnail_ = draft; }
    bool isDraftThumbnail() const { return draftThumbnail_; }
    // Colour, specular, transparency, reflectivity and bump amount into the target.
    void copyBasicsTo(MaterialX& target) const;
    // The other swatch's material takes these basics (recorded for undo) and a copy of this
    // thumbnail.
    void applyBasicsTo(OrvikMaterialStyle& other);
    // The material's style code, 0 without one.
    int getMaterialStyle() const;
    // Recorded for undo; the thumbnail becomes stale.
    void setMaterialStyle(int style);

  private:
    void registerCommands();

    bool draftThumbnail_ = false;
};

class OrvikObjectStyle : public OrvikStyle {
  public:
    static constexpr const char* kClassName = "OrvikObjectStyle";
    static constexpr const char* kDefaultName = "New Object Style.";
    // The width of the lighting-style thumbnail some older files stored for object styles.
    static constexpr int kWideThumbnailWidth = 110;

    explicit OrvikObjectStyle(SceneX* ownerScene);
    OrvikObjectStyle(SceneX* target, OrvikObjectStyle& holder, const char* name, int copyMode);
    // Also renders the thumbnail at 64 x 73.
    OrvikObjectStyle(SceneX* target, ObjectXStyle& style, bool useDefaultScene, int copyMode);
    ~OrvikObjectStyle() override;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<OrvikObjectStyle>(); }
    const char* getClassName() override { return kClassName; }
    vqPicture* renderThumbnail(int width, int height) override;
    bool hasMovie() override;
    void collectMovies(PtrArray<SceneMember*>& movies) override;
    // The missing image files of the materials of the style's parts, both sides.
    void collectImageFiles(std::vector<ImageFile*>& files) override;
    void markTexturesStale() override;

    virtual ObjectXStyle* getStyleMember() const;
    const char* getDescription() const { return description_.c_str(); }
    // Takes a text shorter than 255 characters (true); a longer one is refused (false).
    bool setDescription(const char* text);
    bool getUseDefaultScene() const { return useDefaultScene_; }
    bool getNeedsUpdate() const { return needsUpdate_; }
    // Set when an object of the style was edited after the swatch was made (its thumbnail and
    // settings then lag behind).
    void setNeedsUpdate(bool on) { needsUpdate_ = on; }

  private:
    void registerCommands();
    static int readDescription(CommandIO& io, OrvikObjectStyle& style);
    static int readEnd(CommandIO& io, OrvikObjectStyle& style);

    AString description_;
    bool needsUpdate_ = false;
    bool useDefaultScene_ = true;
};

class OrvikLightStyle : public OrvikStyle {
  public:
    static constexpr const char* kClassName = "OrvikLightStyle";
    static constexpr const char* kDefaultName = "New Light.";

    explicit OrvikLightStyle(SceneX* ownerScene);
    OrvikLightStyle(SceneX* target, OrvikLightStyle& holder, const char* name, int copyMode);
    OrvikLightStyle(SceneX* target, LightX& light, int copyMode);
    ~OrvikLightStyle() override;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<OrvikLightStyle>(); }
    const char* getClassName() override { return kClassName; }
    vqPicture* renderThumbnail(int width, int height) override;
    bool hasMovie() override { return false; }
    void collectMovies(PtrArray<SceneMember*>& movies) override;

    LightX* getLight() const;
    // The light's settings into the target, whose visibility in its tree is kept.
    void copySettingsTo(LightX& target) const;
    // The holder's light takes these settings (recorded for undo) and a copy of this thumbnail.
    void applyTo(OrvikLightStyle& holder);

  private:
    void registerCommands();
};

class OrvikLightingStyle : public OrvikStyle {
  public:
    static constexpr const char* kClassName = "OrvikLightingStyle";
    static constexpr const char* kDefaultName = "New Lighting Style.";

    // With a source scene: a style scene holding duplicates of its lights, and a thumbnail at
    // 110 x 73. Without: the reader form, no style scene.
    OrvikLightingStyle(SceneX* ownerScene, SceneX* sourceScene);
    OrvikLightingStyle(SceneX* ownerScene, OrvikLightingStyle& holder, const char* name,
                       int copyMode);
    ~OrvikLightingStyle() override;

    // The style's own lines, as its swatch file holds them: its name only as "StyleName", and
    // only when the file had to take a stand-in name (document/swatch_file_names.h); any other
    // swatch file is named after its style.
    int writeCommands(CommandIO& io) override;
    // The style's block as a project's library keeps it: its "Name" first, then its own lines.
    int writeLibraryBlock(CommandIO& io);
    CommandTable* getCommandTable() override { return classCommandTable<OrvikLightingStyle>(); }
    const char* getClassName() override { return kClassName; }
    // No legal-file-name step and no undo: the name is cleaned as the copying constructor cleans
    // a given name (a separator or a control character becomes '_', in the buffer too), then the
    // style scene and the handle take it. False when a member of the owner scene holds it.
    bool setName(char* name, int size) override;
    vqPicture* renderThumbnail(int width, int height) override;
    bool hasMovie() override { return false; }
    void collectMovies(PtrArray<SceneMember*>& movies) override;

    virtual SceneX* getStyleScene() const { return styleScene_.get(); }
    // Takes the scene (a previous one is deleted); the handle names the scene's name.
    void setStyleScene(std::unique_ptr<SceneX> scene);
    const char* getDescription() const { return description_.c_str(); }
    // Takes a text shorter than 255 characters (true); a longer one is refused (false).
    bool setDescription(const char* text);

  private:
    void registerCommands();
    static int readDescription(CommandIO& io, OrvikLightingStyle& style);
    static int readBegin(CommandIO& io, OrvikLightingStyle& style);
    static int readName(CommandIO& io, OrvikLightingStyle& style);
    static int writeLibraryName(CommandIO& io, OrvikLightingStyle& style, const char* keyword);
    static int readFileName(CommandIO& io, OrvikLightingStyle& style);
    static int writeFileName(CommandIO& io, OrvikLightingStyle& style, const char* keyword);

    std::unique_ptr<SceneX> styleScene_;
    AString description_;
    bool writingLibraryBlock_ = false;  // while writeLibraryBlock runs
};
