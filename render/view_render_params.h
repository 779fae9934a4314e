#pragma once
// ViewRenderParams: the block of settings that travels with every picture the program draws:
// final renders (software renderer, ray tracer, OpenGL), the interactive 3D views, the swatch
// thumbnails and the profile, lighting and direction viewers. It names the camera, sizes the
// output, chooses renderer and quality, anti-aliasing, blur and shadows, lists the objects to
// draw, and holds the guides, overlays and colours of the view drawing.
//
// A plain value: every holder owns its copy (the frame renderer the document's, each view and
// thumbnail renderer its own), and the sampling renderers copy it again for their worker jobs.
// The scene-settings keywords read and write the document's copy; the render set-ups fill the
// others for each kind of use.
//
// A few fields are outputs: the OpenGL drawing writes `eyePosition`, `orthoPixelSize` and the
// orthographic rectangle back into the block it was given, and the OpenGL renderer writes
// `shadowMapTexture`, the per-pass sub-pixel offsets (zeroed again afterwards) and clears
// `firstPass`. The sampling renderers write nothing back.
//
// Defaults: the initialisers below, which are the value of a new block. Fields marked "kept"
// are left alone by reset(). Flags are bytes holding 0 or 1, as the keyword readers store them.
//
// Fields whose meaning lies with code outside the renderers (the aux* fields, `renderWhat`,
// `highQualityGLTextures`, `rayTraceShadows`, `shadowRays`, `extraPoints`) are only stored,
// copied and reset here.

#include <array>
#include <cstdint>

#include "core/a_string.h"
#include "core/arrays.h"
#include "core/matrix4.h"
#include "core/name_ref.h"
#include "core/transform.h"
#include "core/vectors.h"
#include "core/vq_rect.h"
#include "render/color_array.h"

class Profile;

// The host of a multipass render (motion blur, interlaced fields): the renderer moves the scene
// through the pass times and tells the host, which keeps whatever it shows of the time in step.
class RenderTimeHost {
  public:
    virtual ~RenderTimeHost() = default;
    // The scene was moved to a pass time, in seconds.
    virtual void sceneMovedTo(double seconds) = 0;
    // The base time of the passes, in frames.
    virtual double baseFrame() = 0;
};

namespace platform::gl {
class Context;
class Drawable;
}  // namespace platform::gl

// The OpenGL shading switches of the scene settings: whether the draft (views) and final
// (output) drawing shade through the GLSL surface program, and whether shadow maps feed it.
struct GLShadingSettings {
    bool DraftGLShaders = true;
    bool FinalGLShaders = true;
    // Shadow maps feed the surface program in the views and in output rendering.
    bool DraftGLShaderShadows = false;
    bool FinalGLShaderShadows = true;
    // The depth offset of the program's shadow-map look-ups.
    float GLSLShadowOffset = 10.0f;

    bool operator==(const GLShadingSettings&) const = default;
};

class ViewRenderParams {
  public:
    static constexpr int kDisplayColorCount = 35;
    static constexpr int kPathParameterCount = 27;

    // Every field at its default: strings empty, arrays without storage, no name handles.
    ViewRenderParams() = default;
    // The members empty, then assigned from the other block.
    ViewRenderParams(const ViewRenderParams& other);
    // Copies every field: strings, arrays (the two name lists with NameRefArray assignment, so
    // the copy holds its own counted handles and shares no block), matrices, the transform, the
    // rectangle, the colours, the pointers and the time host. Each member's own assignment is safe
    // on itself, so assigning a block to itself leaves it unchanged.
    ViewRenderParams& operator=(const ViewRenderParams& other);
    // The members release their name handles and free their blocks.
    ~ViewRenderParams() = default;

    // Sets every field to its default, except those marked "kept": the texts `name`,
    // `cameraName` and `hudText2` become empty, the four object lists are emptied keeping their
    // blocks (their handles released), `sketchPoints`, `linePoints` and `lineColors` go to count
    // 0, `auxName` and `backgroundImageMap` are emptied and `backgroundTransform` becomes a fresh
    // transform. The view and viewer set-ups start with it.
    void reset();

    // Frees the blocks of the four object lists (releasing their handles; count and capacity
    // 0), forgets the edited and second profiles and empties `auxName` and `backgroundImageMap`.
    // The 3D views call it before they rebuild their lists.
    void clearLists();

    // --- Camera and object lists ---------------------------------------------------------------
    AString name;           // the view's name; the heads-up display's title when hudFlag2 is set
    AString cameraName;     // camera to render through (each renderer has its own fallback)
    Vector3 eyePosition{};  // Output: the camera's translate, written by the GL drawing
    uint8_t objectListMode = 0;  // how the OpenGL drawing uses objectList
    // when not empty, the objects to render, in this order: the sampling renderers prepare,
    // trace and shade only these; the OpenGL drawing builds its lists from it.
    NameRefArray objectList;
    ByteArray objectListFlags;  // one byte per entry of objectList
    NameRefArray ghostList;     // second object list, drawn as ghosts by the views
    ByteArray ghostListFlags;   // one byte per entry of ghostList

    // --- Profile editing -----------------------------------------------------------------------
    uint8_t showTopNullAxes = 0;       // views draw the axes of top-level null objects
    uint8_t profileOutlineFlag = 1;    // the profile-edit band runs along y (set) or x (clear)
    uint8_t profileEditDisplay = 0;    // profile-editing display; the clear colour is shifted
    uint8_t showEditedProfile = 0;     // views draw the edited profile
    uint8_t auxFlag1 = 0;              // carried with the block
    Profile* editedProfile = nullptr;  // the profile being edited (not owned)
    Matrix4 auxMatrix1;                // carried with the block
    Matrix4 auxMatrix2;                // carried with the block
    uint8_t showSecondProfile = 0;     // views draw a second profile, and the ortho grid as the
                                       // profile-edit band grid
    uint8_t secondProfileSolid = 0;    // the second profile is drawn solid, else dashed
    Profile* secondProfile = nullptr;  // the second profile (not owned)
    Matrix4 auxMatrix3;                // carried with the block
    Matrix4 auxMatrix4;                // carried with the block

    // --- Renderer, size and quality ------------------------------------------------------------
    int32_t renderMethod = 1;  // 1 software renderer, 2 OpenGL, 3 ray tracer ("RenderMethod")
    int32_t renderWhat = 1;    // "RenderWhat"; carried with the block
    // 4 full frames; 5 and 6 interlaced fields half a frame apart, the first field supplying
    // the even rows (5) or the odd rows (6) ("RenderFields").
    int32_t fieldMode = 4;
    uint8_t finalQuality = 0;       // render-quality geometry and output shading; clear in views
    uint8_t thumbnailShading = 0;   // set by the thumbnail set-ups, handed to the shading
    uint8_t drawHiddenObjects = 0;  // views draw objects whose visibility is off
    double outputWidth = 512;       // picture width in pixels
    double outputHeight = 512;      // picture height in pixels
    // the document's frame size in pixels ("RenderSize" writes these and the output size);
    // frame aspect = frameWidth x pixelAspect / frameHeight.
    double frameWidth = 512;
    double frameHeight = 512;
    double pixelAspect = 1.0;  // pixel aspect ratio ("PixelAspect" stores a preset index)
    // full-image flag: with projectionFlag the views give the camera the frame aspect and use
    // its plain projection, else its sub-rectangle projection; the software rasterizer fits the
    // projection to the camera's aspect.
    uint8_t fitToCameraAspect = 0;
    // clear, the views use the camera's under-scan projection with the frame aspect; set, the
    // projection fitToCameraAspect selects.
    uint8_t projectionFlag = 1;
    // the finished picture is composited over backgroundColor and made opaque
    // ("UseAlphaMask" holds its inverse).
    uint8_t flattenOnBackground = 0;
    uint8_t useRegion = 0;  // render only `region`
    vqRect region;          // the part of the output to render, in pixels
    // samples per pixel along each axis (software renderer, ray tracer), passes per axis
    // (OpenGL; the multisample buffers take one sample less) ("AntiAliasLevel" stores a preset).
    int32_t antiAliasLevel = 3;
    double subPixelOffsetX = 0;  // camera shift of the current OpenGL pass, pixels, -0.5..0.5
    double subPixelOffsetY = 0;
    int32_t motionBlurPasses = 1;      // motion-blur passes; 1 means none ("MotionBlurPasses")
    double motionBlurShutter = 0.5;    // time span of the passes in frames ("MotionBlurShutter")
    double motionBlurOffset = 0.0;     // time offset added to the OpenGL passes, in frames
    int32_t depthOfFieldLevel = 1;     // depth-of-field passes per axis
    uint8_t unpremultiplySamples = 0;  // sampling renderers divide colour by alpha (0 < a < 1)
    uint8_t unpremultiplyResult = 1;   // the frame renderer un-premultiplies the picture
    uint8_t wantCutoutPlane = 0;       // the result gets a cut-out plane (a double per pixel)
    uint8_t progressReporting = 0;     // the sampling path installs its progress callback
    uint8_t motionPathsCancelled = 0;  // set when the user stops the motion-path recording

    // --- Shadows and ambient occlusion ---------------------------------------------------------
    uint8_t suppressShadows = 0;     // view set-ups: no shadows regardless of the document
    uint8_t castShadows = 0;         // lights cast shadows ("RenderShadows")
    int32_t shadowMapSize = 1024;    // shadow buffer width and height ("ShadowQuality")
    uint8_t transparentShadows = 0;  // shadows see the casters' transparency
                                     // ("ShadowsHaveTransparency")
    uint8_t depthOnly = 0;           // every object goes to the depth pass only
    // Output: the OpenGL texture of the first shadow-casting light, read by the shader set-up.
    uint32_t shadowMapTexture = 0;
    uint8_t rayTraceShadows = 0;    // shadows traced through the ray-query tree ("RayTraceShadows")
    int32_t shadowRays = 36;        // "NumShadowRays"
    int32_t ambientOcclusion = 1;   // 1 off, 2 per vertex, 3 per shaded sample ("AmbientOcclusion")
    int32_t ambientRays = 16;       // rays per occlusion sample, 4 to 256 ("NumAmbientRays")
    double ambientDistance = 20.0;  // occluding distance in scene units ("AmbientDistance")
    double ambientDarkness = 0.8;   // strength of the darkening, 0..1 ("AmbientDarkness")
    double softness = 0.0;          // blur radius in pixels applied to the finished picture
    uint8_t useOpaqueFaces = 1;     // faces of fully opaque objects hide what lies behind
    uint8_t selectedOnly = 0;       // the software rasterizer takes only the first selected object

    // --- OpenGL --------------------------------------------------------------------------------
    AString hudText;  // kept: custom heads-up line, drawn when not empty
    // a context and its drawable that new off-screen buffers use, when the context is not
    // null, in place of shared context #2 (not owned).
    platform::gl::Context* shareContext = nullptr;
    platform::gl::Drawable* shareDC = nullptr;
    uint8_t multipassOffscreen = 1;     // multipass rendering may use off-screen buffers
    uint8_t useFramebufferObjects = 1;  // off-screen buffers use framebuffer objects
    uint8_t composeIntoOutput = 1;      // clear and set up the camera, composing into the output
    uint8_t drawObjects = 1;            // the OpenGL drawing prepares and draws the objects
    uint8_t auxFlag3 = 0;               // set by the output set-ups; carried with the block
    uint8_t highQualityGLTextures = 1;  // "HighQualityGLTextures"; stored and copied
    uint8_t firstPass = 1;              // cleared after each OpenGL scene drawing
    uint8_t offlineBanner = 0;          // views show the offline banner and no background image
    // 0 outline, 1 shaded, 2 shaded with textures and the reflection pass ("GLRenderMode").
    int32_t displayMode = 2;
    // kept: the shading switches ("DraftGLShaders", "FinalGLShaders", "DraftGLShaderShadows",
    // "FinalGLShaderShadows", "GLSLShadowOffset"); the view set-ups take the document's.
    GLShadingSettings glShading;

    // --- View guides and overlays --------------------------------------------------------------
    uint8_t selectionFlag1 = 0;   // selection highlight (selection colours, outline paths)
    uint8_t showFrameGuides = 0;  // frame guides
    // editing display: motion paths, ground grid, null and selection axes, selection colours,
    // outline paths.
    uint8_t selectionFlag2 = 0;
    uint8_t showNullAxes = 0;           // axes of null objects
    uint8_t showSelectionAxes = 0;      // axes of the selection
    uint8_t showLightIcons = 0;         // light icons
    uint8_t showDefaultCameraIcon = 0;  // the default camera's icon
    uint8_t showMotionPaths = 0;        // motion paths
    uint8_t showViewBorder = 0;         // border around the view
    uint8_t thickViewBorder = 0;        // the border is thick
    int32_t viewBorderWidth = 5;        // border width in pixels
    uint8_t highlightViewBorder = 0;    // the border is highlighted
    uint8_t showBusyCursor = 0;         // renderers show an animated wait cursor
    uint8_t identityPlacement = 0;      // objects drawn without their placement
    uint8_t noFadeStipple = 0;          // partly visible objects are not stippled
    uint8_t draw2D = 0;                 // objects drawn flat at the Preview2D quality as ghosts
    // heads-up title switches: the selected object's name, the view's `name`, the playing
    // notice.
    uint8_t hudFlag1 = 0;
    uint8_t hudFlag2 = 0;
    uint8_t hudFlag3 = 0;
    AString hudText2;                    // heads-up title text; when not empty it is the title
    uint8_t showCurveHandles = 0;        // curve handles
    uint8_t hideCurveHandles = 0;        // handles hidden
    int32_t highlightedCurvePoint = -1;  // corner type whose corner circles are drawn solid
    uint8_t show2DOutlinePaths = 0;      // 2D outline paths
    int32_t auxInt1 = 0;                 // read by the outline-path drawing
    int32_t auxInt2 = 0;                 // read by the outline-path drawing
    // five text (kept) and value pairs; the outline-path drawing reads the first four, the fifth
    // is carried with the block.
    AString auxText1;
    double auxValue1 = -1.0;
    AString auxText2;
    double auxValue2 = -1.0;
    AString auxText3;
    double auxValue3 = -1.0;
    AString auxText4;
    double auxValue4 = -1.0;
    AString auxText5;
    double auxValue5 = -1.0;
    uint8_t auxFlag5 = 0;  // read by the outline-path drawing
    uint8_t auxFlag6 = 0;  // read by the outline-path drawing
    Matrix4 pathMatrix;    // placement of the 2D outline paths
    // kept: parameters of the 2D outline-path drawing, filled by the code that turns
    // show2DOutlinePaths on.
    std::array<double, kPathParameterCount> pathParameters{};
    NameRef auxName;            // carried with the block
    int32_t auxIndex = -1;      // carried with the block
    Vector2Array sketchPoints;  // sketch points of the vector-drawing views
    uint8_t showLineList = 0;   // views draw the line list
    Vector3Array linePoints;    // end points of the line list
    ColorArray lineColors;      // one RGBA colour per line
    Vector3Array extraPoints;   // kept: a further point list carried with the block
    // wind display: the views draw the wind arrow, the heads-up display the time, frame and
    // wind speed lines.
    uint8_t showDirectionArrow = 0;
    Vector3 arrowDirection{};              // wind direction shown by the arrow
    double hudValue = 0.0;                 // wind speed shown by the heads-up display
    double ghostOpacitySelected = 0.5;     // ghost opacity of a selected object in 2D drawing
    double ghostOpacityUnselected = 0.25;  // ghost opacity of an unselected object
    double orthoPixelSize = 1.0;           // Output: scene units per pixel of an orthographic view
    // Output: visible rectangle of an orthographic view (0 for a perspective one).
    double orthoLeft = 0;
    double orthoRight = 0;
    double orthoBottom = 0;
    double orthoTop = 0;
    // motion paths: 1 points, 2 lines, 3 points and lines, 4 none, 5 points and lines with one
    // element per segment ("DisplayPathType").
    int32_t displayPathType = 3;
    uint8_t motionPathFlag = 0;        // motion paths drawn also while the animation plays
    uint8_t showGroundGrid = 1;        // ground grid ("GroundPlane")
    double groundGridHeight = 0.0;     // height of the ground grid ("GroundPlane")
    double groundGridExtent = 1200.0;  // extent of the ground grid
    double groundGridSpacing = 20.0;   // spacing of its lines
    uint8_t opaqueFrameMask = 0;       // the mask outside the frame is drawn opaque
    // letterbox pads in pixels, written by the views' camera set-up.
    int32_t letterboxPadX = 0;
    int32_t letterboxPadY = 0;

    // --- Background and grids ------------------------------------------------------------------
    ColorF backgroundColor{0.9f, 0.9f, 0.9f, 1.0f};  // background of pictures ("BackgroundColor")
    // the OpenGL clear colour; the set-ups copy backgroundColor or zero it.
    ColorF clearColor{0.9f, 0.9f, 0.9f, 1.0f};
    uint8_t drawBackground = 1;      // views draw the background image part
    uint8_t useBackgroundImage = 0;  // use the background image ("UseBackgroundMedia")
    NameRef backgroundImageMap;      // image map of the background image in the views
    // size in pixels of a freely placed background image.
    int32_t backgroundImageWidth = 0;
    int32_t backgroundImageHeight = 0;
    Transform backgroundTransform;   // placement of that image
    double backgroundOpacity = 1.0;  // opacity of the background image ("BackgroundMediaOpacity")
    uint8_t backgroundOnCamera = 1;  // the background image is attached to the camera
    uint8_t showOrthoGrid = 0;       // orthographic views draw a grid
    double orthoGridSpacing = 20.0;  // grid spacing in scene units
    // opacity of the profile-edit grid lines; no grid lines below 0.00001.
    double orthoGridValue = 0.25;
    // the views' cursor square, x, y, width, height in window pixels (y down); none when x or
    // y is negative.
    std::array<int32_t, 4> cursorSquare{-1, -1, -1, -1};
    // the views' marquee, corners x1, y1, x2, y2; none when x1 or y1 is negative.
    std::array<int32_t, 4> marquee{-1, -1, -1, -1};
    uint8_t alphaCheckers =
        0;  // without a background image, a checkerboard ("RenderAlphaCheckers")
    // frame guides ("RenderActionSafe", "RenderTitleSafe", "RenderLowerThird",
    // "RenderUpperThird", "Render12FieldGrid", "Render4x3Inside16x9").
    uint8_t actionSafe = 0;
    uint8_t titleSafe = 0;
    uint8_t lowerThird = 0;
    uint8_t upperThird = 0;
    uint8_t twelveFieldGrid = 0;
    uint8_t fourByThreeIn16x9 = 0;
    // Colours of the view drawing (defaultDisplayColors): camera icon and outline paths (0),
    // object wires (1), selected (2), primary selection (3), parent selected (4), children of the
    // selection (5), motion-path points (6, 7) and lines (8, 9), axis crosses (12), ground grid
    // and its axes (13, 14), ortho grid and its axes (15, 16), sketch points and open curve ends
    // (17), curve points (18, 19), handle dots (20, 21), tangents (22, 23), curve outlines (24 to
    // 29), outline paths (30, 31), the line list (32).
    std::array<ColorF, kDisplayColorCount> displayColors = defaultDisplayColors();

    // --- The host ------------------------------------------------------------------------------
    RenderTimeHost* timeHost = nullptr;  // told of the pass times; none: only the scene moves

    // The display colours of a reset block.
    static const std::array<ColorF, kDisplayColorCount>& defaultDisplayColors();
};
