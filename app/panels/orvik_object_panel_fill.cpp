// The Object Controls panel's filling of the shown page: every shape and flag control shows the
// primary selection's value. The setters only change what the controls show (no change is
// announced), so filling never edits the object; a later edit goes through onCommand.

#include <cmath>

#include "app/panels/orvik_object_panel.h"
#include "app/panels/orvik_object_panel_controls.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/flags/flag_unit.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "profiles/animated_profile_frame.h"
#include "profiles/profile_m.h"
#include "text/text_block.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace {

using FillPageKind = OrvikObjectPanel::PageKind;

void fillSlider(OrvikObjectPanel& panel, int id, double value) {
    if (auto* slider = objectpanel::controlOnPage<vqSlider>(panel, id)) slider->setValueRaw(value);
}

void fillCheckbox(OrvikObjectPanel& panel, int id, bool on) {
    if (auto* box = objectpanel::controlOnPage<vqCheckbox>(panel, id))
        objectpanel::setBoxChecked(*box, on);
}

// A menu asked for a value no item carries selects its first item (the toolkit's rule).
void fillMenu(OrvikObjectPanel& panel, int id, int value) {
    if (auto* menu = objectpanel::controlOnPage<vqMenu>(panel, id)) menu->selectItemById(value);
}

void fillFloatField(OrvikObjectPanel& panel, int id, double value) {
    if (vqEditField* field = objectpanel::fieldOnPage(panel, id)) field->setFloat(value);
}

void fillIntField(OrvikObjectPanel& panel, int id, int value) {
    if (vqEditField* field = objectpanel::fieldOnPage(panel, id)) field->setInt(value);
}

// The front, back, perimeter and hole switches (56 to 59) from the style's part bits; the bevel
// and lathe panes share these ids.
void fillPartSwitches(OrvikObjectPanel& panel, const ObjectXStyle& style) {
    const uint16_t bits[] = {ObjectXStyle::kFrontPart, ObjectXStyle::kBackPart,
                             ObjectXStyle::kPerimPart, ObjectXStyle::kHolePart};
    for (int i = 0; i < 4; ++i)
        fillCheckbox(panel, 56 + i, (style.getPartFlags() & bits[i]) != 0);
}

// ---- Primitives: how each kind labels its size sliders and face switches ----

constexpr int kPrimitiveSizeSliderId = 302;  // then 303 and 304
constexpr int kPrimitiveFaceBoxId = 305;     // then 306 to 310
constexpr int kPrimitiveSliderCount = 3, kPrimitiveFaceCount = 6;
constexpr double kPrimitiveKnee = 200.0;

struct PrimitiveSizeLook {
    const char* label = nullptr;  // null: the slider is hidden
    double knee = kPrimitiveKnee;
    double minimum = 0.0, maximum = 0.0;  // a range only where maximum > minimum
};
struct PrimitiveFaceLook {
    const char* label = nullptr;  // null: no more face switches
    int faceOn = 0;               // the faceOn keyword's number, 1 to 6
};
struct PrimitiveLook {
    int type;
    PrimitiveSizeLook sizes[kPrimitiveSliderCount];
    PrimitiveFaceLook faces[kPrimitiveFaceCount];
};

constexpr PrimitiveSizeLook kNoSize{};
constexpr PrimitiveSizeLook size(const char* label) {
    return {label};
}

const PrimitiveLook kPrimitiveLooks[] = {
    {kPrimitiveSphere, {size("Radius"), kNoSize, kNoSize}, {}},
    {kPrimitivePlane, {size("Width"), size("Height"), kNoSize}, {}},
    {kPrimitiveFloor, {size("Width"), size("Depth"), kNoSize}, {}},
    {kPrimitiveCube,
     {size("Width"), size("Height"), {"Depth", kPrimitiveKnee, 1, 1000}},
     {{"Front", 1}, {"Back", 4}, {"Top", 2}, {"Bottom", 5}, {"Right", 6}, {"Left", 3}}},
    {kPrimitiveSlab,
     {size("Width"), size("Height"), {"Depth", kPrimitiveKnee, 1, 1000}},
     {{"Front", 1}, {"Back", 4}, {"Top", 2}, {"Bottom", 5}, {"Right", 6}, {"Left", 3}}},
    {kPrimitiveCylinder,
     {size("Radius"), size("Height"), kNoSize},
     {{"Sides", 1}, {"Top", 2}, {"Bottom", 3}}},
    {kPrimitiveCone, {size("Radius"), size("Height"), kNoSize}, {{"Sides", 1}, {"Bottom", 2}}},
    {kPrimitiveTorus, {size("Width"), size("Depth"), {"Radius", 10, 1, 100}}, {}},
    {kPrimitivePyramid3,
     {size("Width"), size("Height"), kNoSize},
     {{"Right", 1}, {"Left", 2}, {"Back", 3}, {"Bottom", 4}}},
    {kPrimitivePyramid4,
     {size("Width"), size("Height"), kNoSize},
     {{"Front", 1}, {"Back", 2}, {"Right", 3}, {"Left", 4}, {"Bottom", 5}}},
};

const PrimitiveLook* primitiveLookOf(int type) {
    for (const PrimitiveLook& look : kPrimitiveLooks) {
        if (look.type == type) return &look;
    }
    return nullptr;
}

}  // namespace

void OrvikObjectPanel::fillShownPage(const Object& object, PageKind kind) {
    switch (kind) {
        case PageKind::text:
        case PageKind::vector:
        case PageKind::layerCycling: {
            updateEdgeMenus(false);
            // A text block's null shows the settings of its first character.
            const Object* shown = kind == PageKind::text && object.isTextBlockNull()
                                      ? firstTextBlockCharacter(object)
                                      : &object;
            if (!shown) return;
            fillInfoFields(*shown);
            const auto* extruded = dynamic_cast<const ObjectX*>(shown);
            if (!extruded || !extruded->getStyle()) return;
            fillExtrudeBevelFields(*extruded);
            if (kind == PageKind::layerCycling) {
                if (const auto* cycle = dynamic_cast<const ProfileM*>(extruded->getFace()))
                    fillLayerCyclingFields(*cycle);
            }
            return;
        }
        case PageKind::lathe: {
            fillInfoFields(object);
            const auto* extruded = dynamic_cast<const ObjectX*>(&object);
            if (extruded && extruded->getStyle()) fillLatheFields(*extruded);
            return;
        }
        case PageKind::primitive:
            fillInfoFields(object);
            if (const auto* primitive = dynamic_cast<const ObjectP*>(&object))
                fillPrimitiveFields(*primitive);
            return;
        case PageKind::flag:
            fillInfoFields(object);
            if (const auto* cluster = dynamic_cast<const FlagCluster*>(&object))
                fillFlagFields(cluster->getFlagUnit());
            return;
        case PageKind::group:
        case PageKind::imported:
            fillInfoFields(object);
            return;
    }
}

Object* OrvikObjectPanel::firstTextBlockCharacter(const Object& null) {
    TextBlock* block = getObjectTextBlock(const_cast<Object*>(&null));
    if (!block) return nullptr;
    SceneMemberList characters;
    block->collectObjects(characters);
    return characters.isEmpty() ? nullptr : Object::fromMember(characters[0]);
}

// ---------------------------------------------------------------------------- Info

// A negative angle means the shading angle is not set on the object: a primitive finds its own
// ("AUTO"), every other object takes the one its file gave ("FILE").
void OrvikObjectPanel::fillInfoFields(const Object& object) {
    if (vqEditField* angle = objectpanel::fieldOnPage(*this, kHardShadingAngleId)) {
        const auto* primitive = dynamic_cast<const ObjectP*>(&object);
        if (object.getHardShadingAngle() >= 0) {
            angle->setFloat(object.getHardShadingAngle());
        } else {
            angle->setText(primitive && primitive->getPrimitiveType() != kPrimitiveCustom ? "AUTO"
                                                                                          : "FILE");
        }
    }
    fillTransformFields(object);
    if (const auto* extruded = dynamic_cast<const ObjectX*>(&object)) {
        fillCheckbox(*this, 37, extruded->isMeshingOn());
        const Vector2 draft = extruded->getDraftTileResolution();
        const Vector2 best = extruded->getBestTileResolution();
        const double meshing[] = {draft[0], draft[1], extruded->getDraftEdgeMeshing(),
                                  best[0],  best[1],  extruded->getBestEdgeMeshing()};
        for (int i = 0; i < 6; ++i)
            fillFloatField(*this, 38 + i, meshing[i]);
    }
    fillSlider(*this, 44, object.getSmoothnessPreview());
    fillSlider(*this, 45, object.getSmoothnessRender());
}

// An object whose fragments are drawn in its place is placed by its fragments: the first one
// shows where it is.
void OrvikObjectPanel::fillTransformFields(const Object& object) {
    if (!findControl(kTransformRowIds[0])) return;
    // The transform is only read (its getter is not const: it may compute the components).
    DAGNode* node = const_cast<Object*>(&object);
    if (object.hasStateFlag(Object::kStateHasFragments) && !object.isShownGivenFragments() &&
        object.countChildren(false) > 0)
        node = object.getChild(0);
    const Transform& transform = node->getTransform();
    Vector3 percent = transform.getScale();
    for (double& component : percent)
        component *= 100.0;
    const Vector3 rows[] = {transform.getOrigin(), transform.getTranslate(), transform.getRotate(),
                            percent};
    for (int row = 0; row < 4; ++row) {
        for (int axis = 0; axis < 3; ++axis)
            fillFloatField(*this, kTransformRowIds[row] + axis, rows[row][size_t(axis)]);
    }
}

// In the order the controls stand in the pane.
void OrvikObjectPanel::fillExtrudeBevelFields(const ObjectX& object) {
    const ObjectXStyle& style = *object.getStyle();
    fillSlider(*this, 54, style.depth);
    fillSlider(*this, 55, style.spikeAngle);
    // While tracking, the hole reference names the perimeter profile too.
    const char* holeName = style.getTrackProfile() ? style.getPerimProfileRef().getName()
                                                   : style.getHoleProfileRef().getName();
    if (auto* outer = objectpanel::controlOnPage<vqMenu>(*this, kPerimEdgeMenuId))
        showBevelInMenu(*outer, style.getPerimProfileRef().getName());
    fillSlider(*this, 47, style.perimXScale * 100.0);
    fillSlider(*this, 48, style.frontFaceOffset);
    const bool sameProfile = style.getTrackProfile();
    fillCheckbox(*this, 49, sameProfile);
    if (auto* hole = objectpanel::controlOnPage<vqMenu>(*this, kHoleEdgeMenuId))
        showBevelInMenu(*hole, holeName);
    objectpanel::enableIf(findControl(50), !sameProfile);
    objectpanel::enableIf(findControl(51), sameProfile);
    fillCheckbox(*this, 51, style.getTrackProperties());
    const bool sameScale = style.getTrackXScale();
    fillCheckbox(*this, 52, sameScale);
    objectpanel::enableIf(findControl(53), !sameScale);
    fillSlider(*this, 53, style.holeXScale * 100.0);
    fillPartSwitches(*this, style);
}

// The tail cap is the front (top) end, the head cap the back (bottom) end.
void OrvikObjectPanel::fillLatheFields(const ObjectX& object) {
    const ObjectXStyle& style = *object.getStyle();
    fillMenu(*this, 701, style.buildAxis);
    fillPartSwitches(*this, style);
    fillMenu(*this, 703, style.tailCapType);
    fillSlider(*this, 704, style.tailCapScale);
    fillMenu(*this, 705, style.headCapType);
    fillSlider(*this, 706, style.headCapScale);
    if (auto* knob = objectpanel::controlOnPage<vqDirectionKnob>(*this, 702)) {
        knob->setValue1(style.buildAngleStart);
        knob->setValue2(style.buildAngleEnd);
    }
}

// A kind without a look (the disk) shows its sizes on the sliders as the previous primitive left
// them: which labels and switches a disk needs is not settled.
void OrvikObjectPanel::fillPrimitiveFields(const ObjectP& primitive) {
    const int type = primitive.getPrimitiveType();
    if (type < kPrimitiveSphere || type > kPrimitiveDisk) return;
    auto* kindMenu = objectpanel::controlOnPage<vqMenu>(*this, 301);
    if (kindMenu) kindMenu->selectItemById(type);
    vqSlider* sliders[kPrimitiveSliderCount];
    for (int i = 0; i < kPrimitiveSliderCount; ++i) {
        sliders[i] = objectpanel::controlOnPage<vqSlider>(*this, kPrimitiveSizeSliderId + i);
        if (sliders[i]) sliders[i]->setKneeScale(false, sliders[i]->getKneeValue());
    }
    if (const PrimitiveLook* look = primitiveLookOf(type)) {
        for (int i = 0; i < kPrimitiveSliderCount; ++i) {
            vqSlider* slider = sliders[i];
            const PrimitiveSizeLook& sizeLook = look->sizes[i];
            if (!slider) continue;
            if (sizeLook.label) {
                slider->setName(sizeLook.label);
                // The knee curve spans the range: the range first.
                if (sizeLook.maximum > sizeLook.minimum)
                    slider->setRange(sizeLook.minimum, sizeLook.maximum, 0);
                slider->setKneeScale(true, sizeLook.knee);
            }
            objectpanel::showIf(slider, sizeLook.label != nullptr);
        }
        for (int i = 0; i < kPrimitiveFaceCount; ++i) {
            auto* box = objectpanel::controlOnPage<vqCheckbox>(*this, kPrimitiveFaceBoxId + i);
            const PrimitiveFaceLook& faceLook = look->faces[i];
            if (!box) continue;
            if (faceLook.label) {
                box->setLabel(faceLook.label);
                objectpanel::setBoxChecked(*box, primitive.getFaceOn(faceLook.faceOn - 1) != 0);
            }
            objectpanel::showIf(box, faceLook.label != nullptr);
        }
    }
    const double values[] = {primitive.getPrimVal1(), primitive.getPrimVal2(),
                             primitive.getPrimVal3()};
    for (int i = 0; i < kPrimitiveSliderCount; ++i) {
        if (sliders[i]) sliders[i]->setValueRaw(values[i]);
    }
    if (kindMenu) kindMenu->show();
}

// The start frame is counted from 0 in the profile and from 1 on screen.
void OrvikObjectPanel::fillLayerCyclingFields(const ProfileM& profile) {
    fillIntField(*this, 201, profile.getStartFrame() + 1);
    fillIntField(*this, 202, getAnimatedProfileFrameCount());
    fillCheckbox(*this, 203, profile.getShowBeforeStart());
    fillMenu(*this, 204, profile.getChangeCounter());
    fillMenu(*this, 205, profile.getCycleOption());
    fillIntField(*this, 206, profile.getRandomSeed());
}

// The Quick Size (606) and Cloth Presets (622) menus are actions, not settings: they keep
// showing their titles.
void OrvikObjectPanel::fillFlagFields(const FlagUnit& unit) {
    fillSlider(*this, 601, std::trunc(unit.Width));
    fillSlider(*this, 602, std::trunc(unit.Height));
    fillMenu(*this, 603, unit.MeshType);
    fillSlider(*this, 604, unit.Nu);
    fillSlider(*this, 605, unit.Nv);
    fillMenu(*this, 607, unit.LockEdge);
    fillMenu(*this, 608, unit.LockPoints);
    for (int axis = 0; axis < 3; ++axis)
        fillFloatField(*this, 609 + axis, unit.FlagNudge[axis]);
    fillCheckbox(*this, 612, unit.ShowFlagpole != 0);
    fillMenu(*this, 613, unit.FlagpoleType);
    fillSlider(*this, 614, unit.FlagpoleLength);
    fillSlider(*this, 615, unit.FlagpoleRadius);
    // The pole's pivot is where the flag sits along it.
    fillSlider(*this, 616, unit.flagPosition[1]);
    fillCheckbox(*this, 617, unit.ShowFlagpoleCap != 0);
    fillMenu(*this, 618, unit.FlagpoleTopCapStyle);
    fillSlider(*this, 619, unit.FlagpoleTopCapScale * 100.0);
    fillMenu(*this, 620, unit.FlagpoleBottomCapStyle);
    fillSlider(*this, 621, unit.FlagpoleBottomCapScale * 100.0);
    const double cloth[] = {
        unit.Stretch,    unit.Bend, unit.Shear, unit.Mass, double(unit.AccuracySteps),
        unit.AirFriction};
    for (int i = 0; i < 6; ++i)
        fillFloatField(*this, 623 + i, cloth[i]);
    fillSlider(*this, 629, unit.PreRollTime);
    fillSlider(*this, 630, unit.SloMo * 100.0);
    fillSlider(*this, 631, unit.WindVariation);
    fillCheckbox(*this, 632, unit.UseLocalForces != 0);
    fillCheckbox(*this, 633, unit.SelfCollision != kSelfCollisionNone);
    fillCheckbox(*this, 634, unit.LoopOn != 0);
    fillFloatField(*this, 635, unit.LoopAnchor);
    fillFloatField(*this, 636, unit.LoopRepeat);
    fillFloatField(*this, 637, unit.LoopBlend);
    fillSlider(*this, 638, unit.Flatten);
    fillSlider(*this, 639, unit.ScaleX);
    fillSlider(*this, 640, unit.EdgeMassPercent);
}
