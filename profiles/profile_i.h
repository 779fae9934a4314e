#pragma once
// ProfileI: the everyday profile, whose outline is stored with the member in its "ProfileI" block,
// together with the artwork file and layer the outline was imported from (both empty for an
// outline drawn in the program). Drawn vector objects, the faces and lathe paths the object manager
// makes, the bevel-profile editor's working profiles and imported artwork are all ProfileI members.
//
// Block "ProfileI": name, filename, layer, then the outline as a nested "InputProfile2" block. The
// closing "end ProfileI" normalises the outline's Bezier points. "load" is accepted and always
// fails: the outline is never read from the artwork file again.

#include "core/a_path.h"
#include "core/a_string.h"
#include "profiles/profile.h"

class ProfileI : public Profile {
  public:
    static constexpr int kMaxLayerLength = 255;

    // The form the scene factory uses: empty filename, layer and outline.
    ProfileI(Scene* scene, const char* name);
    // A copy of the source under the name: its filename (text unchanged), layer and outline (a
    // new stamp).
    ProfileI(Scene* scene, const char* name, const ProfileI& source);
    // A copy made into the target scene under a copy mode (SceneMember's naming rules).
    ProfileI(Scene* target, const ProfileI& source, int copyMode);
    ~ProfileI() override;

    // Copies the filename, layer and outline (a new stamp), then marks the outline changed.
    ProfileI& operator=(const ProfileI& source);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "ProfileI"; }

    // Profile::refresh, then the bevel ends are snapped and the outline marked changed (the next
    // request takes a new stamp).
    bool refresh() override;

    const APath& getFilename() const { return filename_; }
    // The text unchanged (no separator conversion).
    void setFilename(const char* text) { filename_ = text; }
    // As a stored path text (APath::setFromText), as the "filename" keyword reads it.
    void setFilenameFromText(const char* text) { filename_.setFromText(text); }
    const char* getLayer() const { return layer_.c_str(); }
    // At most kMaxLayerLength bytes are kept.
    void setLayer(const char* text);

    // InputProfile2::snapBevelEnds on the outline; the outline is not marked changed (the
    // importers run it right after reading).
    void snapBevelEnds();
    // InputProfile2::orientBevelProfile on the outline.
    void orientAsBevel();
    // The artwork importers ask whether the profile has no usable vector paths; it always has.
    bool hasNoUsablePaths(double hardShadingAngle) const;

  private:
    void registerKeywords();
    void finishConstruction();

    APath filename_;
    AString layer_;
};
