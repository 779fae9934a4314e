#pragma once
// ObjectScrap: the program's own clipboard. Scene content never goes through the system
// clipboard; the application makes one scrap at start-up and keeps it until exit.
//
// The scrap holds one kind of copied content at a time, plus a store of its own for material
// layers:
//  - copied objects: a private scene named "Object Scrap" with copies of the objects, of the text
//    blocks of copied text objects and of whatever the copies carry along, and two index lists
//    (one entry per copied object, in the scene's object order) that let a paste rebuild the
//    links: the index of the copied object that is the object's parent (-1: none), and for a
//    text character the index of its block among the copied blocks (-1: none);
//  - copied outlines or copied curves, for the vector and profile views;
//  - copied material layers (one layer, one shader, or a list of layers), for the material panel;
//  - copied timeline segments (poses and transitions), made in a private scene of their own so
//    that they outlive the document they were copied from; the names they hold are the nodes'
//    names, by which a paste finds the same nodes again.
// Copying objects empties the outline and curve lists; copying outlines or curves drops the
// scene; the material-layer store is left alone by both.
//
// Each paste copies from the scene again, so the same content pastes any number of times, each
// time under new unique names, with every text character linked to its own pasted block.

#include <memory>
#include <vector>

#include "core/arrays.h"
#include "core/ptr_array.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"

class AnimTrackSegment;
class Object;
class SceneX;
class Shader;
class ShaderBlock;

using ScrapObjectList = PtrArray<Object*>;
using InputProfile2Array = PtrArray<InputProfile2>;
using ShaderBlockArray = PtrArray<ShaderBlock>;

class ObjectScrap {
  public:
    static constexpr const char* kSceneName = "Object Scrap";
    static constexpr const char* kSegmentSceneName = "Segment Scrap";
    // Shown when a pasted text character finds no pasted block to belong to.
    static constexpr const char* kLinkupErrorMessage = "\rText Block paste linkup error.";

    // Nothing copied yet: empty lists, no layer or shader, an empty scene.
    ObjectScrap();
    ~ObjectScrap();
    ObjectScrap(const ObjectScrap&) = delete;
    ObjectScrap& operator=(const ObjectScrap&) = delete;

    // ---------------------------------------------------------------- objects
    // True when there is a scene holding at least one object.
    bool hasObjects() const;
    // The scrap's content becomes copies of the objects. A text character brings its whole text
    // (every character object of its block and their descendants) and its block; an object whose
    // parent is not copied keeps its world placement without it. The outline and curve lists are
    // emptied.
    void copyObjects(const ScrapObjectList& objects);
    // The scene's objects (none without a scene); returns the list.
    ScrapObjectList& getObjects(ScrapObjectList& out) const;
    // Copies the content into the target scene and fills the list with the pasted objects in the
    // scrap's order; returns it. Pasted texts get new unique block names, their blocks moved by
    // the preferences' duplication offset when offset is set. A pasted child hangs under its
    // pasted parent; every other pasted object stands at the top level. The target's selection
    // is the same afterwards as before.
    ScrapObjectList& pasteObjects(ScrapObjectList& out, SceneX& target, bool offset);
    // The private scene, null after outlines or curves were copied.
    SceneX* getScene() const { return scene_.get(); }
    const IntArray& getParentIndices() const { return parentIndices_; }
    const IntArray& getTextBlockIndices() const { return textBlockIndices_; }

    // ---------------------------------------------------------------- outlines and curves
    // Stores a copy of the list, empties the other list and drops the scene.
    void setCopiedOutlines(const InputProfile2Array& outlines);
    const InputProfile2Array& getCopiedOutlines() const { return copiedOutlines_; }
    void setCopiedCurves(const CompositeCurve2Array& curves);
    const CompositeCurve2Array& getCopiedCurves() const { return copiedCurves_; }

    // ---------------------------------------------------------------- material layers
    // One layer (a copy; none for null): the layer list and the stored shader are dropped.
    void setCopiedLayer(const ShaderBlock* layer);
    // One shader (a clone; none for null): the layer list and the stored layer are dropped.
    void setCopiedShader(const Shader* shader);
    // A list of layers (copies): the stored layer and shader are dropped.
    void setCopiedLayers(const ShaderBlockArray& layers);
    ShaderBlock* getCopiedLayer() const { return copiedLayer_.get(); }
    Shader* getCopiedShader() const { return copiedShader_.get(); }
    // out becomes a copy of the layer list; returns it.
    ShaderBlockArray& getCopiedLayers(ShaderBlockArray& out) const;

    // ---------------------------------------------------------------- timeline segments
    // The private scene the segment copies are made in (made when first asked).
    SceneX& getSegmentScene();
    // The copies (made in getSegmentScene) become the segment list, the earlier ones deleted.
    void setSegments(std::vector<std::unique_ptr<AnimTrackSegment>> copies);
    const std::vector<std::unique_ptr<AnimTrackSegment>>& getSegments() const { return segments_; }
    bool hasSegments() const { return !segments_.empty(); }

  private:
    void newScene();

    std::unique_ptr<SceneX> scene_;
    IntArray parentIndices_;
    IntArray textBlockIndices_;
    InputProfile2Array copiedOutlines_;
    CompositeCurve2Array copiedCurves_;
    std::unique_ptr<ShaderBlockArray> copiedLayers_;
    std::unique_ptr<ShaderBlock> copiedLayer_;
    std::unique_ptr<Shader> copiedShader_;
    // The copies go before the scene whose name table they use.
    std::unique_ptr<SceneX> segmentScene_;
    std::vector<std::unique_ptr<AnimTrackSegment>> segments_;
};
