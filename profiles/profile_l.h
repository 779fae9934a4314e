#pragma once
// ProfileL: a profile whose outline is an entry of the built-in profile library, named by its
// index. Its block stores the index only and copies the entry's outline again on every read, so a
// library profile always shows the library's current outline.
//
// Block "ProfileL": name, libIdx, load.

#include "profiles/profile.h"

class ProfileL : public Profile {
  public:
    // The form the scene factory uses: libIdx -1 and an empty outline.
    ProfileL(Scene* scene, const char* name);
    // Copies of the source's libIdx and outline (a new stamp), under a name or a copy mode.
    ProfileL(Scene* scene, const char* name, const ProfileL& source);
    ProfileL(Scene* target, const ProfileL& source, int copyMode);
    ~ProfileL() override;

    // Copies libIdx and the outline (a new stamp).
    ProfileL& operator=(const ProfileL& source);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "ProfileL"; }

    // Profile::refresh, then a new stamp for the outline.
    bool refresh() override;

    int getLibIdx() const { return libIdx_; }
    // Sets the index and takes a new stamp; the outline is not copied again.
    void setLibIdx(int index);
    // Copies the outline of library entry libIdx into this profile's outline (no stamp: setting
    // the index took one). -1 when the library has no such entry; the outline is left as it was.
    int loadFromLibrary();
    // The artwork importers' question; a library profile always has usable paths.
    bool hasNoUsablePaths(double hardShadingAngle) const;

  private:
    void registerKeywords();
    void finishConstruction();

    int libIdx_ = -1;
};
