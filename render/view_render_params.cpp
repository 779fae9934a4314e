#include "render/view_render_params.h"

ViewRenderParams::ViewRenderParams() : displayColors{} {
    reset();
}

// The members start empty; the assignment then fills every one of them, so the copy's name lists
// get blocks of the source's capacity with their own counted handles.
ViewRenderParams::ViewRenderParams(const ViewRenderParams& other) : displayColors{} {
    *this = other;
}

// Member by member: AString and the arrays copy their contents (NameRefArray adding one
// reference per handle), NameRef shares the entry with one more reference; every one of them
// does nothing when assigned to itself.
ViewRenderParams& ViewRenderParams::operator=(const ViewRenderParams& other) = default;

const std::array<ColorF, ViewRenderParams::kDisplayColorCount>&
ViewRenderParams::defaultDisplayColors() {
    static const std::array<ColorF, kDisplayColorCount> colors = {{
        {0.825f, 0.106f, 0.096f, 1.0f},  // default camera icon; outline paths
        {0.0f, 0.0f, 0.0f, 1.0f},        // object wires; bevel profile view
        {0.0f, 1.0f, 0.0f, 1.0f},        // selected objects
        {0.825f, 0.106f, 0.096f, 1.0f},  // primary selection
        {0.47f, 0.416f, 0.84f, 1.0f},    // parent selected: outlines and axis crosses
        {0.47f, 0.416f, 0.84f, 1.0f},    // children of the selection
        {0.0f, 0.0f, 1.0f, 0.5f},        // motion-path points
        {1.0f, 0.0f, 0.0f, 0.5f},        // motion-path points
        {0.7f, 0.7f, 1.0f, 0.5f},        // motion-path lines
        {1.0f, 0.7f, 0.7f, 0.5f},        // motion-path lines
        {0.75f, 0.75f, 1.0f, 0.5f},      //
        {0.0f, 0.5f, 0.0f, 1.0f},        //
        {1.0f, 0.0f, 0.0f, 1.0f},        // axis crosses
        {0.8f, 0.8f, 0.8f, 1.0f},        // ground grid
        {0.5f, 0.5f, 0.5f, 1.0f},        // ground-grid axes
        {0.1f, 0.1f, 0.1f, 1.0f},        // orthographic and profile-edit grid
        {0.5f, 0.5f, 0.5f, 1.0f},        // grid axes and band edges
        {1.0f, 0.5f, 0.5f, 1.0f},        // sketch points and open curve ends
        {0.25f, 0.25f, 0.25f, 1.0f},     // curve points
        {0.5f, 0.5f, 0.25f, 1.0f},       // selected curve point
        {0.45f, 0.45f, 0.45f, 1.0f},     // handle dots
        {0.7f, 0.7f, 0.45f, 1.0f},       // handle dots
        {0.35f, 0.35f, 0.35f, 1.0f},     // tangent lines
        {0.6f, 0.6f, 0.35f, 1.0f},       // tangent lines
        {0.0f, 0.0f, 0.0f, 1.0f},        // curve outlines
        {0.825f, 0.75f, 0.25f, 1.0f},    // curve outlines
        {0.25f, 0.61875f, 0.25f, 1.0f},  // curve outlines (green 0.825 x 0.75)
        {0.0f, 0.0f, 0.25f, 1.0f},       // curve outlines
        {0.825f, 0.75f, 0.5f, 1.0f},     // curve outlines
        {0.25f, 0.825f, 0.5f, 1.0f},     // curve outlines
        {0.825f, 0.106f, 0.096f, 1.0f},  // outline paths
        {0.5f, 0.0f, 0.0f, 1.0f},        // outline paths
        {1.0f, 1.0f, 0.0f, 1.0f},        // line list
        {0.0f, 0.5f, 0.0f, 1.0f},        //
        {0.25f, 0.5f, 0.25f, 1.0f},      //
    }};
    return colors;
}

void ViewRenderParams::reset() {
    // Camera and object lists: emptied, their blocks kept for the next fill.
    name = "";
    cameraName = "";
    eyePosition = {0, 0, 0};
    objectListMode = 0;
    objectList.removeAll();
    objectListFlags.removeAll();
    ghostList.removeAll();
    ghostListFlags.removeAll();

    // Profile editing.
    showTopNullAxes = 0;
    profileOutlineFlag = 1;
    profileEditDisplay = 0;
    showEditedProfile = 0;
    auxFlag1 = 0;
    editedProfile = nullptr;
    auxMatrix1 = Matrix4();
    auxMatrix2 = Matrix4();
    showSecondProfile = 0;
    secondProfileSolid = 0;
    secondProfile = nullptr;
    auxMatrix3 = Matrix4();
    auxMatrix4 = Matrix4();

    // Renderer, size and quality.
    renderMethod = 1;
    renderWhat = 1;
    fieldMode = 4;
    finalQuality = 0;
    thumbnailShading = 0;
    drawHiddenObjects = 0;
    outputWidth = 512;
    outputHeight = 512;
    frameWidth = 512;
    frameHeight = 512;
    pixelAspect = 1.0;
    fitToCameraAspect = 0;
    projectionFlag = 1;
    flattenOnBackground = 0;
    useRegion = 0;
    region.set(0, 0, 0, 0);
    antiAliasLevel = 3;
    subPixelOffsetX = 0;
    subPixelOffsetY = 0;
    motionBlurPasses = 1;
    motionBlurShutter = 0.5;
    motionBlurOffset = 0.0;
    depthOfFieldLevel = 1;
    unpremultiplySamples = 0;
    unpremultiplyResult = 1;
    wantCutoutPlane = 0;
    progressReporting = 0;
    motionPathsCancelled = 0;

    // Shadows and ambient occlusion.
    suppressShadows = 0;
    castShadows = 0;
    shadowMapSize = 1024;
    transparentShadows = 0;
    depthOnly = 0;
    shadowMapTexture = 0;
    rayTraceShadows = 0;
    shadowRays = 36;
    ambientOcclusion = 1;
    ambientRays = 16;
    ambientDistance = 20.0;
    ambientDarkness = 0.8;
    softness = 0.0;
    useOpaqueFaces = 1;
    selectedOnly = 0;

    // OpenGL (hudText kept).
    shareContext = nullptr;
    shareDC = nullptr;
    multipassOffscreen = 1;
    useFramebufferObjects = 1;
    composeIntoOutput = 1;
    drawObjects = 1;
    auxFlag3 = 0;
    highQualityGLTextures = 1;
    firstPass = 1;
    offlineBanner = 0;
    displayMode = 2;

    // View guides and overlays (the aux texts, pathParameters and extraPoints kept).
    selectionFlag1 = 0;
    showFrameGuides = 0;
    selectionFlag2 = 0;
    showNullAxes = 0;
    showSelectionAxes = 0;
    showLightIcons = 0;
    showDefaultCameraIcon = 0;
    showMotionPaths = 0;
    showViewBorder = 0;
    thickViewBorder = 0;
    viewBorderWidth = 5;
    highlightViewBorder = 0;
    showBusyCursor = 0;
    identityPlacement = 0;
    noFadeStipple = 0;
    draw2D = 0;
    hudFlag1 = 0;
    hudFlag2 = 0;
    hudFlag3 = 0;
    hudText2 = "";
    showCurveHandles = 0;
    hideCurveHandles = 0;
    highlightedCurvePoint = -1;
    show2DOutlinePaths = 0;
    auxInt1 = 0;
    auxInt2 = 0;
    auxValue1 = -1.0;
    auxValue2 = -1.0;
    auxValue3 = -1.0;
    auxValue4 = -1.0;
    auxValue5 = -1.0;
    auxFlag5 = 0;
    auxFlag6 = 0;
    pathMatrix = Matrix4();
    auxName.clear();
    auxIndex = -1;
    sketchPoints.removeAll();
    showLineList = 0;
    linePoints.removeAll();
    lineColors.removeAll();
    showDirectionArrow = 0;
    arrowDirection = {0, 0, 0};
    hudValue = 0.0;
    ghostOpacitySelected = 0.5;
    ghostOpacityUnselected = 0.25;
    orthoPixelSize = 1.0;
    orthoLeft = 0;
    orthoRight = 0;
    orthoBottom = 0;
    orthoTop = 0;
    displayPathType = 3;
    motionPathFlag = 0;
    showGroundGrid = 1;
    groundGridHeight = 0.0;
    groundGridExtent = 1200.0;
    groundGridSpacing = 20.0;
    opaqueFrameMask = 0;
    letterboxPadX = 0;
    letterboxPadY = 0;

    // Background and grids.
    backgroundColor = {0.9f, 0.9f, 0.9f, 1.0f};
    clearColor = {0.9f, 0.9f, 0.9f, 1.0f};
    drawBackground = 1;
    useBackgroundImage = 0;
    backgroundImageMap.clear();
    backgroundImageWidth = 0;
    backgroundImageHeight = 0;
    backgroundTransform = Transform("trs", "xyz");
    backgroundOpacity = 1.0;
    backgroundOnCamera = 1;
    showOrthoGrid = 0;
    orthoGridSpacing = 20.0;
    orthoGridValue = 0.25;
    cursorSquare = {-1, -1, -1, -1};
    marquee = {-1, -1, -1, -1};
    alphaCheckers = 0;
    actionSafe = 0;
    titleSafe = 0;
    lowerThird = 0;
    upperThird = 0;
    twelveFieldGrid = 0;
    fourByThreeIn16x9 = 0;
    displayColors = defaultDisplayColors();

    // Host hooks.
    setTimeHook = nullptr;
    getTimeHook = nullptr;
    timeHookArg = 0;
}

void ViewRenderParams::clearLists() {
    objectList.clear();
    objectListFlags.clear();
    ghostList.clear();
    ghostListFlags.clear();
    editedProfile = nullptr;
    secondProfile = nullptr;
    auxName.clear();
    backgroundImageMap.clear();
}
