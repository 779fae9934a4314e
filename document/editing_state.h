#pragma once
// EditingState: what the user is editing in the editing panels, kept by the document so that the
// managers read and change it themselves and the panels show what it says. It holds the Material
// Editor's swatch, the Light Editor's holder swatch, the swatches the six Material Docks show,
// the swatch a swatch control is dragging, the extrusion style the Material Splits and Object
// Drawing panels show (the splits panel's profile editing state edits that style) and the splits
// panel's profile viewer. Which of the editing panels are open is part of it: some edits keep
// what an open panel shows (the docks' materials while the docks are open).
//
// A change of any field is announced as ChangeKind::editingState through the document's
// announcer; setting a field to the value it holds announces nothing. The record owns nothing:
// the swatches belong to their libraries, the styles to the document, and whoever lets one go
// takes it out of the record (a panel that closes, a library that removes a swatch). Readers
// that can check (the material manager lists its swatches) check before they trust a swatch.
// UI thread only.

#include <array>
#include <cstddef>
#include <cstdint>

class ChangeAnnouncer;
class ObjectXStyle;
class OrvikLightStyle;
class OrvikMaterialStyle;
class OrvikStyle;

// The editing panels whose presence changes what an edit does.
enum class EditingPanel : uint8_t { materialEditor, materialDocks, materialSplits };
inline constexpr int kEditingPanelCount = 3;

class EditingState {
  public:
    static constexpr int kDockCount = 6;

    explicit EditingState(ChangeAnnouncer& changes) : changes_(changes) {}
    EditingState(const EditingState&) = delete;
    EditingState& operator=(const EditingState&) = delete;

    // ---- the editing panels open now (none until a panel says so)
    bool isOpen(EditingPanel panel) const { return (open_ & bit(panel)) != 0; }
    void setOpen(EditingPanel panel, bool open);
    // Asks the interface to bring the panel forward (shown when hidden): each ask moves the
    // panel's count on, and the shell shows the panel when it sees the count move.
    void askToShow(EditingPanel panel);
    int showRequests(EditingPanel panel) const { return showRequests_[size_t(panel)]; }

    // ---- the Material Editor's swatch: the editor takes what the record says and writes back
    // what it ended up holding (a new material when it was given none).
    OrvikMaterialStyle* editedMaterial() const { return editedMaterial_; }
    void setEditedMaterial(OrvikMaterialStyle* swatch);
    // ---- the Light Editor's holder swatch of the light being edited (null: no editor)
    OrvikLightStyle* editedLight() const { return editedLight_; }
    void setEditedLight(OrvikLightStyle* holder);
    // ---- the swatch each dock shows (parts 0 to 5; null: empty, "defaultMtl"). Outside the
    // range: null and nothing.
    OrvikMaterialStyle* dockMaterial(int part) const;
    void setDockMaterial(int part, OrvikMaterialStyle* swatch);
    // ---- the swatch being dragged from a swatch control (null: no drag under way)
    OrvikStyle* draggedSwatch() const { return draggedSwatch_; }
    void setDraggedSwatch(OrvikStyle* swatch);

    // ---- the Material Splits panel's profile editing state, through which part materials reach
    // an extruded object's style: whether there is one (the program has it from its start; a run
    // without the interface has none, and styles then keep their materials)
    bool hasProfileEditing() const { return profileEditing_; }
    void setProfileEditing(bool on);
    // The program's start, before anything listens: the editing state stands, unannounced.
    void startWithProfileEditing() { profileEditing_ = true; }

    // ---- the extrusion style the Material Splits panel shows (which its profile editing state
    // edits) and the one the Object Drawing panel shows; null: none
    ObjectXStyle* splitsStyle() const { return splitsStyle_; }
    ObjectXStyle* drawingStyle() const { return drawingStyle_; }
    void showStyles(ObjectXStyle* splits, ObjectXStyle* drawing);

    // ---- the Material Splits panel's profile viewer: its client size (0 by 0 without one), and
    // how many times it was asked to zoom to fit the profile it edits (the viewer zooms when the
    // count moves on).
    double profileViewerWidth() const { return viewerWidth_; }
    double profileViewerHeight() const { return viewerHeight_; }
    void setProfileViewerSize(double width, double height);
    int profileFitRequests() const { return fitRequests_; }
    void requestProfileFit();

  private:
    static constexpr uint8_t bit(EditingPanel panel) { return uint8_t(1u << unsigned(panel)); }
    // Announces the change when the field takes another value.
    template <typename T>
    void change(T& field, T value);
    void announce();

    ChangeAnnouncer& changes_;
    uint8_t open_ = 0;
    std::array<int, kEditingPanelCount> showRequests_{};
    OrvikMaterialStyle* editedMaterial_ = nullptr;
    OrvikLightStyle* editedLight_ = nullptr;
    std::array<OrvikMaterialStyle*, kDockCount> docks_{};
    OrvikStyle* draggedSwatch_ = nullptr;
    bool profileEditing_ = false;
    ObjectXStyle* splitsStyle_ = nullptr;
    ObjectXStyle* drawingStyle_ = nullptr;
    double viewerWidth_ = 0;
    double viewerHeight_ = 0;
    int fitRequests_ = 0;
};
