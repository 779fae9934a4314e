#include "render/view_render_params.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Every field of a block as text, by field name, so that two blocks compare field by field and a
// failure names the field. Arrays give their count and elements (not their capacity).
using Snapshot = std::map<std::string, std::string>;

std::string text(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}
std::string text(float v) {
    return text(static_cast<double>(v));
}
std::string text(uint8_t v) {
    return std::to_string(v);
}
std::string text(int32_t v) {
    return std::to_string(v);
}
std::string text(uint32_t v) {
    return std::to_string(v);
}
std::string text(uint64_t v) {
    return std::to_string(v);
}
std::string text(const AString& s) {
    return '"' + std::string(s.c_str()) + '"';
}
std::string text(const NameRef& ref) {
    return ref.isEmpty() ? "<none>" : ref.getName();
}
std::string text(const vqRect& r) {
    return text(r.left()) + " " + text(r.top()) + " " + text(r.right()) + " " + text(r.bottom());
}
template <typename T>
std::string text(const T* pointer) {
    return text(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)));
}
template <typename T, size_t N>
std::string text(const std::array<T, N>& values) {
    std::string out = "(";
    for (const T& v : values)
        out += text(v) + " ";
    return out + ")";
}
std::string text(const Matrix4& m) {
    return text(m.m);
}
template <typename T>
std::string text(const PtrArray<T>& array) {
    std::string out = std::to_string(array.count()) + ":";
    for (const T& v : array)
        out += " " + text(v);
    return out;
}
std::string text(const GLShadingSettings& g) {
    return text(g.DraftGLShaders) + text(g.FinalGLShaders) + text(g.DraftGLShaderShadows) +
           text(g.FinalGLShaderShadows) + " " + text(g.GLSLShadowOffset);
}
std::string text(const Transform& t) {
    return text(t.getOrigin()) + text(t.getTranslate()) + text(t.getRotate()) + text(t.getScale()) +
           t.getTransformOrder() + "/" + t.getRotateOrder();
}

Snapshot snapshot(const ViewRenderParams& p) {
    Snapshot s;
#define FIELD(f) s[#f] = text(p.f)
    FIELD(name);
    FIELD(cameraName);
    FIELD(eyePosition);
    FIELD(objectListMode);
    FIELD(objectList);
    FIELD(objectListFlags);
    FIELD(ghostList);
    FIELD(ghostListFlags);
    FIELD(showTopNullAxes);
    FIELD(profileOutlineFlag);
    FIELD(profileEditDisplay);
    FIELD(showEditedProfile);
    FIELD(auxFlag1);
    FIELD(editedProfile);
    FIELD(auxMatrix1);
    FIELD(auxMatrix2);
    FIELD(showSecondProfile);
    FIELD(secondProfileSolid);
    FIELD(secondProfile);
    FIELD(auxMatrix3);
    FIELD(auxMatrix4);
    FIELD(renderMethod);
    FIELD(renderWhat);
    FIELD(fieldMode);
    FIELD(finalQuality);
    FIELD(thumbnailShading);
    FIELD(drawHiddenObjects);
    FIELD(outputWidth);
    FIELD(outputHeight);
    FIELD(frameWidth);
    FIELD(frameHeight);
    FIELD(pixelAspect);
    FIELD(fitToCameraAspect);
    FIELD(projectionFlag);
    FIELD(flattenOnBackground);
    FIELD(useRegion);
    FIELD(region);
    FIELD(antiAliasLevel);
    FIELD(subPixelOffsetX);
    FIELD(subPixelOffsetY);
    FIELD(motionBlurPasses);
    FIELD(motionBlurShutter);
    FIELD(motionBlurOffset);
    FIELD(depthOfFieldLevel);
    FIELD(unpremultiplySamples);
    FIELD(unpremultiplyResult);
    FIELD(wantCutoutPlane);
    FIELD(progressReporting);
    FIELD(motionPathsCancelled);
    FIELD(suppressShadows);
    FIELD(castShadows);
    FIELD(shadowMapSize);
    FIELD(transparentShadows);
    FIELD(depthOnly);
    FIELD(shadowMapTexture);
    FIELD(rayTraceShadows);
    FIELD(shadowRays);
    FIELD(ambientOcclusion);
    FIELD(ambientRays);
    FIELD(ambientDistance);
    FIELD(ambientDarkness);
    FIELD(softness);
    FIELD(useOpaqueFaces);
    FIELD(selectedOnly);
    FIELD(hudText);
    FIELD(shareContext);
    FIELD(shareDC);
    FIELD(multipassOffscreen);
    FIELD(useFramebufferObjects);
    FIELD(composeIntoOutput);
    FIELD(drawObjects);
    FIELD(auxFlag3);
    FIELD(highQualityGLTextures);
    FIELD(firstPass);
    FIELD(offlineBanner);
    FIELD(displayMode);
    FIELD(glShading);
    FIELD(selectionFlag1);
    FIELD(showFrameGuides);
    FIELD(selectionFlag2);
    FIELD(showNullAxes);
    FIELD(showSelectionAxes);
    FIELD(showLightIcons);
    FIELD(showDefaultCameraIcon);
    FIELD(showMotionPaths);
    FIELD(showViewBorder);
    FIELD(thickViewBorder);
    FIELD(viewBorderWidth);
    FIELD(highlightViewBorder);
    FIELD(showBusyCursor);
    FIELD(identityPlacement);
    FIELD(noFadeStipple);
    FIELD(draw2D);
    FIELD(hudFlag1);
    FIELD(hudFlag2);
    FIELD(hudFlag3);
    FIELD(hudText2);
    FIELD(showCurveHandles);
    FIELD(hideCurveHandles);
    FIELD(highlightedCurvePoint);
    FIELD(show2DOutlinePaths);
    FIELD(auxInt1);
    FIELD(auxInt2);
    FIELD(auxText1);
    FIELD(auxValue1);
    FIELD(auxText2);
    FIELD(auxValue2);
    FIELD(auxText3);
    FIELD(auxValue3);
    FIELD(auxText4);
    FIELD(auxValue4);
    FIELD(auxText5);
    FIELD(auxValue5);
    FIELD(auxFlag5);
    FIELD(auxFlag6);
    FIELD(pathMatrix);
    FIELD(pathParameters);
    FIELD(auxName);
    FIELD(auxIndex);
    FIELD(sketchPoints);
    FIELD(showLineList);
    FIELD(linePoints);
    FIELD(lineColors);
    FIELD(extraPoints);
    FIELD(showDirectionArrow);
    FIELD(arrowDirection);
    FIELD(hudValue);
    FIELD(ghostOpacitySelected);
    FIELD(ghostOpacityUnselected);
    FIELD(orthoPixelSize);
    FIELD(orthoLeft);
    FIELD(orthoRight);
    FIELD(orthoBottom);
    FIELD(orthoTop);
    FIELD(displayPathType);
    FIELD(motionPathFlag);
    FIELD(showGroundGrid);
    FIELD(groundGridHeight);
    FIELD(groundGridExtent);
    FIELD(groundGridSpacing);
    FIELD(opaqueFrameMask);
    FIELD(letterboxPadX);
    FIELD(letterboxPadY);
    FIELD(backgroundColor);
    FIELD(clearColor);
    FIELD(drawBackground);
    FIELD(useBackgroundImage);
    FIELD(backgroundImageMap);
    FIELD(backgroundImageWidth);
    FIELD(backgroundImageHeight);
    FIELD(backgroundTransform);
    FIELD(backgroundOpacity);
    FIELD(backgroundOnCamera);
    FIELD(showOrthoGrid);
    FIELD(orthoGridSpacing);
    FIELD(orthoGridValue);
    FIELD(cursorSquare);
    FIELD(marquee);
    FIELD(alphaCheckers);
    FIELD(actionSafe);
    FIELD(titleSafe);
    FIELD(lowerThird);
    FIELD(upperThird);
    FIELD(twelveFieldGrid);
    FIELD(fourByThreeIn16x9);
    FIELD(displayColors);
    FIELD(timeHost);
#undef FIELD
    return s;
}

// Lists the fields whose text differs between two snapshots.
std::string differences(const Snapshot& a, const Snapshot& b) {
    std::string out;
    for (const auto& [field, value] : a) {
        auto other = b.find(field);
        const std::string otherValue = other == b.end() ? "<missing>" : other->second;
        if (value != otherValue) out += "\n  " + field + ": " + value + " vs " + otherValue;
    }
    return out;
}

// The fields the reset leaves alone.
const char* const kKeptFields[] = {"hudText",  "auxText1", "auxText2",       "auxText3",
                                   "auxText4", "auxText5", "pathParameters", "extraPoints",
                                   "glShading"};

// Stand-ins for the objects the block only points at; never dereferenced.
int editedProfileStorage, secondProfileStorage, contextStorage, drawableStorage;

// A host that remembers the last time it was told and answers a base frame of its own.
struct TimeHost : RenderTimeHost {
    double seen = 0;
    void sceneMovedTo(double seconds) override { seen = seconds; }
    double baseFrame() override { return 6.0; }
} timeHost;

// Gives every field a value other than its default, the name fields names of the table.
void fillEveryField(ViewRenderParams& p, NameHashTable& names) {
    p.name = "Front";
    p.cameraName = "Camera 2";
    p.eyePosition = {1, 2, 3};
    p.objectListMode = 1;
    p.objectList.appendName(&names, "Cube");
    p.objectList.appendName(&names, "Sphere");
    p.objectListFlags.append(1);
    p.objectListFlags.append(0);
    p.ghostList.appendName(&names, "Ghost");
    p.ghostListFlags.append(7);
    p.showTopNullAxes = 1;
    p.profileOutlineFlag = 0;
    p.profileEditDisplay = 1;
    p.showEditedProfile = 1;
    p.auxFlag1 = 1;
    p.editedProfile = reinterpret_cast<Profile*>(&editedProfileStorage);
    p.auxMatrix1[12] = 1;
    p.auxMatrix2[13] = 2;
    p.showSecondProfile = 1;
    p.secondProfileSolid = 1;
    p.secondProfile = reinterpret_cast<Profile*>(&secondProfileStorage);
    p.auxMatrix3[14] = 3;
    p.auxMatrix4[1] = 4;
    p.renderMethod = 3;
    p.renderWhat = 2;
    p.fieldMode = 6;
    p.finalQuality = 1;
    p.thumbnailShading = 1;
    p.drawHiddenObjects = 1;
    p.outputWidth = 640;
    p.outputHeight = 480;
    p.frameWidth = 720;
    p.frameHeight = 486;
    p.pixelAspect = 0.9;
    p.fitToCameraAspect = 1;
    p.projectionFlag = 0;
    p.flattenOnBackground = 1;
    p.useRegion = 1;
    p.region.set(10, 20, 30, 40);
    p.antiAliasLevel = 4;
    p.subPixelOffsetX = -0.25;
    p.subPixelOffsetY = 0.25;
    p.motionBlurPasses = 5;
    p.motionBlurShutter = 0.75;
    p.motionBlurOffset = 0.125;
    p.depthOfFieldLevel = 2;
    p.unpremultiplySamples = 1;
    p.unpremultiplyResult = 0;
    p.wantCutoutPlane = 1;
    p.progressReporting = 1;
    p.motionPathsCancelled = 1;
    p.suppressShadows = 1;
    p.castShadows = 1;
    p.shadowMapSize = 2048;
    p.transparentShadows = 1;
    p.depthOnly = 1;
    p.shadowMapTexture = 17;
    p.rayTraceShadows = 1;
    p.shadowRays = 64;
    p.ambientOcclusion = 3;
    p.ambientRays = 144;
    p.ambientDistance = 5.5;
    p.ambientDarkness = 0.3;
    p.softness = 1.5;
    p.useOpaqueFaces = 0;
    p.selectedOnly = 1;
    p.hudText = "custom line";
    p.shareContext = reinterpret_cast<platform::gl::Context*>(&contextStorage);
    p.shareDC = reinterpret_cast<platform::gl::Drawable*>(&drawableStorage);
    p.multipassOffscreen = 0;
    p.useFramebufferObjects = 0;
    p.composeIntoOutput = 0;
    p.drawObjects = 0;
    p.auxFlag3 = 1;
    p.highQualityGLTextures = 0;
    p.firstPass = 0;
    p.offlineBanner = 1;
    p.displayMode = 0;
    p.glShading = {false, false, true, false, 2.5f};
    p.selectionFlag1 = 1;
    p.showFrameGuides = 1;
    p.selectionFlag2 = 1;
    p.showNullAxes = 1;
    p.showSelectionAxes = 1;
    p.showLightIcons = 1;
    p.showDefaultCameraIcon = 1;
    p.showMotionPaths = 1;
    p.showViewBorder = 1;
    p.thickViewBorder = 1;
    p.viewBorderWidth = 9;
    p.highlightViewBorder = 1;
    p.showBusyCursor = 1;
    p.identityPlacement = 1;
    p.noFadeStipple = 1;
    p.draw2D = 1;
    p.hudFlag1 = 1;
    p.hudFlag2 = 1;
    p.hudFlag3 = 1;
    p.hudText2 = "Title";
    p.showCurveHandles = 1;
    p.hideCurveHandles = 1;
    p.highlightedCurvePoint = 2;
    p.show2DOutlinePaths = 1;
    p.auxInt1 = 11;
    p.auxInt2 = 12;
    p.auxText1 = "one";
    p.auxValue1 = 1.5;
    p.auxText2 = "two";
    p.auxValue2 = 2.5;
    p.auxText3 = "three";
    p.auxValue3 = 3.5;
    p.auxText4 = "four";
    p.auxValue4 = 4.5;
    p.auxText5 = "five";
    p.auxValue5 = 5.5;
    p.auxFlag5 = 1;
    p.auxFlag6 = 1;
    p.pathMatrix[0] = 2;
    for (int i = 0; i < ViewRenderParams::kPathParameterCount; ++i)
        p.pathParameters[i] = i + 0.5;
    p.auxName.set(&names, "Aux");
    p.auxIndex = 4;
    p.sketchPoints.append({1, 2});
    p.showLineList = 1;
    p.linePoints.append({1, 2, 3});
    p.linePoints.append({4, 5, 6});
    p.lineColors.append({0.1f, 0.2f, 0.3f, 0.4f});
    p.extraPoints.append({7, 8, 9});
    p.showDirectionArrow = 1;
    p.arrowDirection = {0, 1, 0};
    p.hudValue = 12.5;
    p.ghostOpacitySelected = 0.75;
    p.ghostOpacityUnselected = 0.125;
    p.orthoPixelSize = 0.5;
    p.orthoLeft = -10;
    p.orthoRight = 10;
    p.orthoBottom = -5;
    p.orthoTop = 5;
    p.displayPathType = 5;
    p.motionPathFlag = 1;
    p.showGroundGrid = 0;
    p.groundGridHeight = -3;
    p.groundGridExtent = 600;
    p.groundGridSpacing = 10;
    p.opaqueFrameMask = 1;
    p.letterboxPadX = 8;
    p.letterboxPadY = 6;
    p.backgroundColor = {0.1f, 0.2f, 0.3f, 0.5f};
    p.clearColor = {0, 0, 0, 0};
    p.drawBackground = 0;
    p.useBackgroundImage = 1;
    p.backgroundImageMap.set(&names, "Backdrop");
    p.backgroundImageWidth = 320;
    p.backgroundImageHeight = 240;
    p.backgroundTransform = Transform("rst", "zyx");
    p.backgroundTransform.setTranslate({1, 2, 3});
    p.backgroundOpacity = 0.5;
    p.backgroundOnCamera = 0;
    p.showOrthoGrid = 1;
    p.orthoGridSpacing = 5;
    p.orthoGridValue = 0.5;
    p.cursorSquare = {1, 2, 3, 4};
    p.marquee = {5, 6, 7, 8};
    p.alphaCheckers = 1;
    p.actionSafe = 1;
    p.titleSafe = 1;
    p.lowerThird = 1;
    p.upperThird = 1;
    p.twelveFieldGrid = 1;
    p.fourByThreeIn16x9 = 1;
    p.displayColors[0] = {1, 1, 1, 1};
    p.displayColors[34] = {0, 0, 0, 0};
    p.timeHost = &timeHost;
}

int refsOf(const NameHashTable& table, const char* name) {
    const NameHashEntry* entry = table.find(name);
    return entry ? entry->refCount() : 0;
}

// The other tests rely on the fill reaching every field.
TEST(ViewRenderParams, TheTestFillChangesEveryField) {
    NameHashTable names;
    ViewRenderParams p;
    const Snapshot fresh = snapshot(p);
    EXPECT_EQ(fresh.size(), 167u);  // one entry per field
    fillEveryField(p, names);
    const Snapshot filled = snapshot(p);
    for (const auto& [field, value] : fresh)
        EXPECT_NE(filled.at(field), value) << field;
}

TEST(ViewRenderParams, ResetRestoresEveryDefaultButTheKeptFields) {
    NameHashTable names;
    ViewRenderParams p;
    fillEveryField(p, names);
    const Snapshot filled = snapshot(p);
    const int objectCapacity = p.objectList.capacity();
    const int lineCapacity = p.linePoints.capacity();

    p.reset();

    Snapshot expected = snapshot(ViewRenderParams());
    for (const char* kept : kKeptFields)
        expected[kept] = filled.at(kept);
    EXPECT_EQ(differences(snapshot(p), expected), "");
    // The lists are emptied in their blocks; their handles are released.
    EXPECT_EQ(p.objectList.capacity(), objectCapacity);
    EXPECT_EQ(p.linePoints.capacity(), lineCapacity);
    for (const char* name : {"Cube", "Sphere", "Ghost", "Aux", "Backdrop"})
        EXPECT_EQ(refsOf(names, name), 0) << name;
}

TEST(ViewRenderParams, AssignmentCopiesEveryFieldAndTheCopyOwnsItsLists) {
    NameHashTable names;
    auto source = std::make_unique<ViewRenderParams>();
    fillEveryField(*source, names);
    const Snapshot filled = snapshot(*source);

    ViewRenderParams target;
    target.objectList.appendName(&names, "Old");  // released when the list is overwritten
    target = *source;
    EXPECT_EQ(differences(snapshot(target), filled), "");
    EXPECT_EQ(refsOf(names, "Old"), 0);
    EXPECT_EQ(refsOf(names, "Cube"), 2);  // one handle in each block
    EXPECT_EQ(refsOf(names, "Backdrop"), 2);
    EXPECT_NE(target.objectList.data(), source->objectList.data());
    EXPECT_NE(target.ghostList.data(), source->ghostList.data());

    // The time host arrives as it is.
    ASSERT_EQ(target.timeHost, &timeHost);
    target.timeHost->sceneMovedTo(4.0);
    EXPECT_EQ(timeHost.seen, 4.0);
    EXPECT_EQ(target.timeHost->baseFrame(), 6.0);

    // Changing the source's lists leaves the copy's alone.
    source->objectList[0].set(&names, "Torus");
    source->objectList.appendName(&names, "Cone");
    source->objectListFlags[0] = 9;
    source->ghostList.removeAll();
    source->lineColors[0] = {1, 1, 1, 1};
    source->name = "Changed";
    EXPECT_EQ(differences(snapshot(target), filled), "");

    // Destroying the source leaves the copy's names valid: the handles are counted.
    source.reset();
    EXPECT_STREQ(target.objectList[0].getName(), "Cube");
    EXPECT_STREQ(target.objectList[1].getName(), "Sphere");
    EXPECT_STREQ(target.ghostList[0].getName(), "Ghost");
    EXPECT_EQ(refsOf(names, "Cube"), 1);
    EXPECT_EQ(differences(snapshot(target), filled), "");
}

TEST(ViewRenderParams, AssignmentOfAShorterListKeepsTheBlockAndReleasesTheRest) {
    NameHashTable names;
    ViewRenderParams a, b;
    for (const char* name : {"A", "B", "C"})
        b.objectList.appendName(&names, name);
    a.objectList.appendName(&names, "X");
    const NameRef* block = b.objectList.data();
    b = a;  // count 1 below b's capacity: the block stays
    EXPECT_EQ(b.objectList.data(), block);
    EXPECT_EQ(b.objectList.count(), 1);
    EXPECT_STREQ(b.objectList[0].getName(), "X");
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(refsOf(names, name), 0) << name;
    EXPECT_EQ(refsOf(names, "X"), 2);
}

TEST(ViewRenderParams, SelfAssignmentChangesNothing) {
    NameHashTable names;
    ViewRenderParams p;
    fillEveryField(p, names);
    const Snapshot filled = snapshot(p);
    const NameRef* block = p.objectList.data();
    ViewRenderParams& alias = p;
    p = alias;
    EXPECT_EQ(differences(snapshot(p), filled), "");
    EXPECT_EQ(p.objectList.data(), block);
    EXPECT_EQ(refsOf(names, "Cube"), 1);
    EXPECT_EQ(refsOf(names, "Backdrop"), 1);
}

TEST(ViewRenderParams, CopyConstructionCopiesEveryFieldIntoListsOfItsOwn) {
    NameHashTable names;
    ViewRenderParams source;
    fillEveryField(source, names);
    const Snapshot filled = snapshot(source);
    {
        ViewRenderParams copy(source);
        EXPECT_EQ(differences(snapshot(copy), filled), "");
        // Constructed empty and then assigned: the name lists take the source's capacity.
        EXPECT_EQ(copy.objectList.capacity(), source.objectList.capacity());
        EXPECT_NE(copy.objectList.data(), source.objectList.data());
        // The line colours hold exactly their count.
        EXPECT_EQ(copy.lineColors.capacity(), 1);
        EXPECT_EQ(refsOf(names, "Sphere"), 2);
        copy.objectList.removeAll();
        copy.auxName.clear();
        EXPECT_EQ(differences(snapshot(source), filled), "");
    }
    EXPECT_EQ(refsOf(names, "Sphere"), 1);
    EXPECT_EQ(refsOf(names, "Aux"), 1);
}

TEST(ViewRenderParams, ClearListsFreesTheListBlocksAndForgetsTheProfiles) {
    NameHashTable names;
    ViewRenderParams p;
    // Nothing to clear: nothing changes.
    const Snapshot fresh = snapshot(p);
    p.clearLists();
    EXPECT_EQ(differences(snapshot(p), fresh), "");
    EXPECT_EQ(p.objectList.capacity(), 0);

    fillEveryField(p, names);
    Snapshot expected = snapshot(p);
    p.clearLists();
    for (const char* field : {"objectList", "objectListFlags", "ghostList", "ghostListFlags"}) {
        expected[field] = "0:";
    }
    expected["editedProfile"] = expected["secondProfile"] = text(static_cast<const int*>(nullptr));
    expected["auxName"] = expected["backgroundImageMap"] = "<none>";
    EXPECT_EQ(differences(snapshot(p), expected), "");
    EXPECT_EQ(p.objectList.capacity(), 0);
    EXPECT_EQ(p.ghostList.capacity(), 0);
    EXPECT_EQ(p.objectListFlags.capacity(), 0);
    EXPECT_EQ(p.ghostListFlags.capacity(), 0);
    for (const char* name : {"Cube", "Sphere", "Ghost", "Aux", "Backdrop"})
        EXPECT_EQ(refsOf(names, name), 0) << name;
}

TEST(ColorArray, AssignmentReplacesTheBlockByOneOfExactlyTheCount) {
    ColorArray source;
    for (int i = 0; i < 3; ++i)
        source.append({float(i), 0, 0, 1});
    ASSERT_EQ(source.capacity(), 10);

    ColorArray empty;
    empty = source;  // count 3 is not below capacity 0: a block of exactly 3
    EXPECT_EQ(empty.count(), 3);
    EXPECT_EQ(empty.capacity(), 3);
    EXPECT_EQ(empty[2], (ColorF{2, 0, 0, 1}));

    ColorArray roomy(20, 10);
    const ColorF* block = roomy.data();
    roomy = source;  // count below the capacity: the block stays
    EXPECT_EQ(roomy.data(), block);
    EXPECT_EQ(roomy.capacity(), 20);
    EXPECT_EQ(roomy.count(), 3);

    ColorArray none;
    ColorArray exact(3, 10);
    exact = none;  // count 0 below capacity 3: kept, emptied
    EXPECT_EQ(exact.count(), 0);
    EXPECT_EQ(exact.capacity(), 3);
    ColorArray alsoNone;
    none = alsoNone;  // both without a block
    EXPECT_EQ(none.data(), nullptr);
    EXPECT_EQ(none.capacity(), 0);

    ColorArray& alias = source;
    source = alias;
    EXPECT_EQ(source.count(), 3);
    EXPECT_EQ(source.capacity(), 10);
}

}  // namespace
