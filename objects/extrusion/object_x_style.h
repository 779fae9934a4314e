#pragma once
// ObjectXStyle: the extrusion style (member type 2). It says how an extruded object (ObjectX)
// turns its flat face into a solid: the kind (extruded with bevels, noodle or lathe), which parts
// exist (front and back faces, perimeter and hole sides), the depth, the bevel profiles of the
// perimeter and of the holes with their horizontal scales and material splits, the caps and the
// revolution of lathes, the corner method of the side walls, and the material stacks of the
// object's parts. Objects share a style by name; a scene's default style is "defaultObjXStyle".
//
// The style flattens its two bevel profiles through six ports (one per profile and quality,
// object_x_style_ports.h), which the objects' geometry ports read.
//
// Setters store their value and then ask every object using the style to push its port
// settings again (updatePortSettings), so the geometry recomputes where the value matters. The
// values themselves are the style's ObjectXStyleSettings, one list that is read, written, copied
// and compared; code that changes one directly rather than through its setter pushes the port
// settings itself.
//
// Material stacks: saved (edited and written) and working (drawn) arrays for the front (side 1)
// and back (side 0), by part index 0 to 5. Only the saved front stacks are written.
//
// Block "ObjectXStyle": the member's name, then extrusionStyle, the three track flags, perim,
// hole (unless tracking), the scales, offsets and depth, the four part flags, the two material
// indices, the caps, axis and angles (lathes only), the perimeter and hole material splits
// ("begin perimProperties" ... ), the saved front stacks ("begin MaterialStack n" ... ) and
// mitreMethod. Values that cannot be read leave the field as it was.

#include <cstdint>
#include <memory>

#include "core/name_ref.h"
#include "core/scene_member.h"
#include "materials/material_stack.h"
#include "profiles/profile_property.h"

class Profile;
class ProfileGeometry;

// The values a reset returns to their defaults: which parts exist, the corners and blunted tips of
// the walls, the scales and the depth, and the caps and revolution of a lathe. Each is declared
// once with its default; copied and compared from this one list.
struct ObjectXStyleShape {
    // The part flags every creator passes.
    static constexpr uint16_t kAllParts = 15;

    enum PartFlag : uint16_t { kFrontPart = 1, kBackPart = 2, kPerimPart = 4, kHolePart = 8 };
    enum CapType : int32_t {
        kCapNone = 1,
        kCapFlat = 2,
        kCapBeveled = 3,
        kCapPointed = 4,
        kCapRounded = 5,
        kCapDomed = 6,
        kCapNotchedHead = 7,
        kCapNotchedTail = 8,
    };
    enum Axis : int32_t { kAxisX = 1, kAxisY = 2, kAxisZ = 3 };
    enum MitreMethod : int32_t { kMitreFast = 0, kMitreComplex = 1 };

    uint16_t partFlags = kAllParts;
    int32_t mitreMethod = kMitreFast;
    double spikeAngle = 0.0;  // degrees
    double pullBackDistance = 0.1;
    double frontFaceOffset = 0.0;
    double perimXScale = 1.0;
    double holeXScale = 1.0;
    double depth = 8.0;
    int32_t headCapType = kCapFlat;
    double headCapScale = 50.0;
    double headCapOffset = 0.0;
    int32_t tailCapType = kCapFlat;
    double tailCapScale = 50.0;
    double tailCapOffset = 0.0;
    int32_t buildAxis = kAxisZ;
    double buildAngleStart = 0.0;  // degrees
    double buildAngleEnd = 360.0;

    bool operator==(const ObjectXStyleShape&) const = default;
};

// The values of a style: its shape, and the kind, the face materials and what the holes take from
// the perimeter, which a reset keeps. The profile references, the material splits and the stacks
// are the style's own, carried between scenes by their own rules.
struct ObjectXStyleSettings : ObjectXStyleShape {
    enum Kind : int32_t { kVectorExtrusion = 0, kNoodle = 1, kLathe = 2 };

    int32_t extrusionStyle = kVectorExtrusion;
    int32_t frontMtlidx = 0;
    int32_t backMtlidx = 0;
    uint8_t trackProfile = 1;
    uint8_t trackProperties = 1;
    uint8_t trackXScale = 1;

    bool operator==(const ObjectXStyleSettings&) const = default;
};

class ObjectXStyle : public SceneMember, public ObjectXStyleSettings {
  public:
    class FlattenedProfilePort;
    struct FlattenedProfileSettings;

    static constexpr const char* kClassName = "ObjectXStyle";
    static constexpr const char* kDefaultStyleName = "defaultObjXStyle";
    // Which profile a port flattens.
    enum ProfileRole : int { kPerimeter = 0, kHole = 1 };

    // A new style with the defaults: a default material split per profile, one front stack of
    // "defaultMtl" (saved and working), no back stacks.
    ObjectXStyle(Scene* scene, const char* name, uint16_t partFlags = kAllParts);
    // A copy of the source in the same scene under the name (every field, stacks and splits
    // element by element; fresh ports).
    ObjectXStyle(Scene* scene, const char* name, const ObjectXStyle& source);
    // A copy made into the target scene under a copy mode (object_x_style_copy.cpp): named by
    // SceneMember's copy rules, every value copied, the two profiles and the materials of the
    // stacks carried into the target as the mode says (0 update same-named members, 1, 3 and 4
    // use them, 2 duplicate, 5 keep the names unresolved; a library profile is never duplicated
    // when the target has one of its name).
    ObjectXStyle(Scene* target, const ObjectXStyle& source, int copyMode);
    // The same, for the style of an object being copied whose face the copy has already carried:
    // a profile reference of the source that names that face (a lathe's path, an outline that is
    // also its own bevel) names the face's copy rather than a second duplicate of it, so that the
    // copy keeps the object's profiles as one.
    struct CarriedProfile {
        const Profile* source = nullptr;
        NameRef copy;
    };
    ObjectXStyle(Scene* target, const ObjectXStyle& source, int copyMode,
                 const CarriedProfile& carried);
    ~ObjectXStyle() override;

    // Makes the style equal to the source (of any scene), carrying its references into this
    // style's scene with copy mode 0 (same-named members updated) or 1 (used as they are).
    void assignFromUpdating(const ObjectXStyle& source);
    void assignFromLinking(const ObjectXStyle& source);

    // The style of a member, or null.
    static ObjectXStyle* fromMember(SceneMember* member);

    // ---------------------------------------------------------------- member operations
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }
    int getMemberType() const override { return kMemberTypeObjectXStyle; }
    // Profile names (as written), material indices, part flags, depth, spike angle, face offset,
    // scales, caps, axis, and the saved stacks by material names up to a numeric suffix. The kind,
    // pull-back distance, corner method, track flags, lathe angles and splits are not compared.
    bool isEqual(const SceneMember& other) override;
    // Marks the style, its profiles and the materials of all four stack arrays.
    void markInUse() override;
    // Links the perimeter ports to the "Profile" port of the perimeter profile and the hole ports
    // to the hole profile's; a lathe's perimeter outline is mirrored. A style being read waits for
    // the end of its file (finishLoad): a project holds its profiles after its styles.
    void connectPorts() override;
    void finishLoad() override;
    // Asks every object of the scene using this style to push its port settings.
    void updatePortSettings() override;
    void registerCommands();

    // The shape values (ObjectXStyleShape) back to their defaults, four parts among them; the
    // kind, the face materials and the track flags stay. Both splits are reset and each stack
    // array becomes six empty stacks.
    void resetToDefaults();

    ObjectXStyleSettings& settings() { return *this; }
    const ObjectXStyleSettings& settings() const { return *this; }

    // ---------------------------------------------------------------- comparisons
    // Aspect 0 same perimeter profile, 1 same effective hole profile, 2 equivalent perimeter
    // splits, 3 equivalent effective hole splits, 4 equal saved stacks (a stack present on one
    // side only must start with "defaultMtl"); other aspects false.
    bool isEquivalentTo(int aspect, ObjectXStyle& other);

    // ---------------------------------------------------------------- kind and parts
    int32_t getExtrusionStyle() const { return extrusionStyle; }
    bool isVectorExtrusion() const { return extrusionStyle == kVectorExtrusion; }
    bool isNoodle() const { return extrusionStyle == kNoodle; }
    bool isLathe() const { return extrusionStyle == kLathe; }
    // The kind only: nothing is pushed.
    void setExtrusionStyle(int32_t kind) { extrusionStyle = kind; }
    uint16_t getPartFlags() const { return partFlags; }
    void setPartFlag(bool on, uint16_t bits);

    // ---------------------------------------------------------------- profiles
    // The profile bound to the perimeter name, or null.
    Profile* getPerimProfile() const;
    // The perimeter profile while tracking, else the hole profile; null when unbound.
    Profile* getHoleProfile() const;
    const NameRef& getPerimProfileRef() const { return perimProfile_; }
    const NameRef& getHoleProfileRef() const { return holeProfile_; }
    // The perimeter name (the hole name follows while tracking); re-links the ports. 0.
    int setPerimProfile(const char* name);
    // Nothing while tracking the perimeter; re-links the ports. 0.
    int setHoleProfile(const char* name);
    bool getTrackProfile() const { return trackProfile != 0; }
    void setTrackProfile(bool on);
    bool getTrackProperties() const { return trackProperties != 0; }
    void setTrackProperties(bool on);
    bool getTrackXScale() const { return trackXScale != 0; }
    void setTrackXScale(bool on);

    // ---------------------------------------------------------------- material splits
    ProfileProperty& getPerimProperties() { return perimProperties_; }
    ProfileProperty& getHoleProperties() { return holeProperties_; }
    // The part of the split with the key (a profile contour index), or null; the hole's comes
    // from the perimeter split while tracking it.
    ProfilePropertyPart* findPerimProperty(int32_t key);
    ProfilePropertyPart* findHoleProperty(int32_t key);
    // Copies the intervals into the part of the key (made when missing; a negative index means
    // every contour of the profile's outline), gives the profile's three ports new stamps and
    // pushes the settings. 0.
    int setPerimProperty(int index, const MtlIntervalArray& intervals);
    // The same for the holes; while the holes track the perimeter split only the stamps change.
    int setHoleProperty(int index, const MtlIntervalArray& intervals);
    // Adds default parts up to the perimeter outline's contour count.
    void syncPerimProperties();
    // Adds parts up to the hole outline's contour count, each a copy of the one before.
    void syncHoleProperties();

    // ---------------------------------------------------------------- numbers
    int32_t getFrontMtlIdx() const { return frontMtlidx; }
    int32_t getBackMtlIdx() const { return backMtlidx; }
    void setFrontMtlIdx(int32_t part);
    void setBackMtlIdx(int32_t part);
    int32_t getMitreMethod() const { return mitreMethod; }
    // Nothing for the current value.
    void setMitreMethod(int32_t method);
    double getSpikeAngle() const { return spikeAngle; }
    void setSpikeAngle(double degrees);
    double getPullBackDistance() const { return pullBackDistance; }
    void setPullBackDistance(double distance);
    double getFrontFaceOffset() const { return frontFaceOffset; }
    void setFrontFaceOffset(double offset);
    double getDepth() const { return depth; }
    void setDepth(double depth);
    double getPerimXScale() const { return perimXScale; }
    // The hole scale follows while tracking.
    void setPerimXScale(double scale);
    double getHoleXScale() const { return holeXScale; }
    // Nothing while tracking the perimeter scale.
    void setHoleXScale(double scale);
    int32_t getHeadCapType() const { return headCapType; }
    void setHeadCapType(int32_t type);
    double getHeadCapScale() const { return headCapScale; }
    void setHeadCapScale(double scale);
    double getHeadCapOffset() const { return headCapOffset; }
    void setHeadCapOffset(double offset);
    int32_t getTailCapType() const { return tailCapType; }
    void setTailCapType(int32_t type);
    double getTailCapScale() const { return tailCapScale; }
    void setTailCapScale(double scale);
    double getTailCapOffset() const { return tailCapOffset; }
    void setTailCapOffset(double offset);
    int32_t getBuildAxis() const { return buildAxis; }
    void setBuildAxis(int32_t axis);
    double getBuildAngleStart() const { return buildAngleStart; }
    void setBuildAngleStart(double degrees);
    double getBuildAngleEnd() const { return buildAngleEnd; }
    void setBuildAngleEnd(double degrees);

    // ---------------------------------------------------------------- material stacks
    // Side 1 front, 0 back.
    MaterialStackArray& getSavedStacks(int side) { return side != 0 ? savedFront_ : savedBack_; }
    MaterialStackArray& getWorkingStacks(int side) {
        return side != 0 ? workingFront_ : workingBack_;
    }
    // The part's stack (0 to 5), the side's array grown with "defaultMtl" stacks up to it; null
    // outside 0..5.
    MaterialStack* getMaterialStack(int part, int side);
    MaterialStack* getWorkingMaterialStack(int part, int side);
    // Grows the side's array with empty stacks up to the part, then copies the stack in.
    void setMaterialStack(int part, const MaterialStack& stack, int side);
    void setWorkingMaterialStack(int part, const MaterialStack& stack, int side);
    // The scene's material of the name becomes the part's material on that side (first layer of
    // parts 0 to 5, a stack of its own above); its textures are marked stale. A name the scene
    // does not have changes nothing. Then the settings are pushed.
    void setPartMaterial(int part, const char* materialName, int side);
    // Every saved part of both sides back to "defaultMtl".
    void resetMaterials();
    NameRefArray collectMaterialRefs(int side);
    // Over the materials of the saved front stacks (material texture services).
    void markTexturesStale(int value);
    void rebuildRayTables();
    bool hasMovie();
    void collectMovies(PtrArray<SceneMember*>& out);

    // ---------------------------------------------------------------- flattened profiles
    FlattenedProfilePort* getFlattenedPort(int role, int quality) const;
    // The result of the first of the Preview, Render and Preview2D ports of the profile whose
    // settings equal (tolerances, 1, 0, 1); otherwise the Preview port computed with them. Null
    // when the port fails.
    ProfileGeometry* getFlattenedPerimeter(double chordTolerance, double angleTolerance);
    ProfileGeometry* getFlattenedHole(double chordTolerance, double angleTolerance);
    // New stamps for the three ports of the profile, so their readers recompute.
    void markProfilePortsChanged(int role);

    // ---------------------------------------------------------------- written names
    static const char* extrusionStyleName(int32_t kind);
    static int32_t extrusionStyleFromName(const char* name);
    static const char* capTypeName(int32_t type);
    static int32_t capTypeFromName(const char* name);

  private:
    // connectPorts' links and the lathe's mirrored outline, made whether or not the style is read.
    void linkProfiles();
    struct Ports;

    // What every setter does after storing: the settings pushed to the ports, the change
    // announced.
    void pushChangedSettings();
    void initDefaults(uint16_t parts);
    void copyFields(const ObjectXStyle& source);
    // The values of the source, its references carried into this style's scene under the mode.
    void copyIntoScene(const ObjectXStyle& source, int copyMode, const CarriedProfile& carried);
    MaterialStack* stackOnDemand(int part, int side, bool working);
    ProfileGeometry* getFlattened(int role, double chordTolerance, double angleTolerance);
    // The phases of registerCommands, in the order the keywords are written.
    void registerShapeKeywords();
    void registerPartKeywords();
    void registerLatheKeywords();
    void registerBlockKeywords();
    // The profile named by the reference, following the name table.
    static Profile* profileOf(const NameRef& ref);
    // Reads a profile name, shortening a library profile's name carrying a copy suffix.
    static int readProfileName(CommandIO& io, ObjectXStyle& style, char* name);
    static int readBegin(CommandIO& io, ObjectXStyle& style);
    static int readEnd(CommandIO& io, ObjectXStyle& style);
    static int readPartMaterial(CommandIO& io, ObjectXStyle& style, int side);
    static int writeNestedBlocks(CommandIO& io, ObjectXStyle& style, const char* keyword);

    NameRef perimProfile_;
    NameRef holeProfile_;
    ProfileProperty perimProperties_;
    ProfileProperty holeProperties_;
    MaterialStackArray savedFront_{0, 10};
    MaterialStackArray savedBack_{0, 10};
    MaterialStackArray workingFront_{0, 10};
    MaterialStackArray workingBack_{0, 10};
    std::unique_ptr<Ports> ports_;
};

// The style of that name in the scene, or null.
ObjectXStyle* findObjectXStyle(const Scene& scene, const char* name);
