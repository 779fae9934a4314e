#pragma once
// The menu item ids of the frame window's menu bar (resources/menus/100.menu), which its
// commands carry (app/commands) and its keys are translated to (app/command_lists/key_bindings.cpp).

namespace menu_ids {

// ---- File
inline constexpr int kNewScene = 1001;
inline constexpr int kOpenScene = 1002;
inline constexpr int kClose = 1006;
inline constexpr int kSaveScene = 1007;
inline constexpr int kSaveSceneAs = 1008;
inline constexpr int kSavePicture = 1009;
inline constexpr int kRevertToSaved = 1010;
inline constexpr int kCollectFiles = 1012;
inline constexpr int kRenderFrame = 1014;
inline constexpr int kRenderMovie = 1015;
inline constexpr int kPreferences = 1017;
inline constexpr int kExit = 1019;

// ---- Open Recent Scenes: entry i of n recent projects is kFirstRecentScene + i, the entry that
// empties the list kFirstRecentScene + n.
inline constexpr int kFirstRecentScene = 201;
inline constexpr const char* kClearRecentScenesText = "Clear Recent Scenes";

// ---- Edit
inline constexpr int kUndo = 2001;
inline constexpr int kRedo = 2002;
inline constexpr int kCut = 2004;
inline constexpr int kCopy = 2005;
inline constexpr int kPaste = 2006;
inline constexpr int kPasteOnNewLayer = 2007;
inline constexpr int kDelete = 2009;
inline constexpr int kClearObjects = 2010;
inline constexpr int kClearScene = 2011;
inline constexpr int kClearBackground = 2012;
inline constexpr int kDuplicate = 2014;
inline constexpr int kSelectAll = 2015;
inline constexpr int kSelectInvisible = 2016;
inline constexpr int kDeselectAll = 2017;
inline constexpr int kMoveTo3DCenter = 2019;
inline constexpr int kMoveToNewTrack = 2020;
inline constexpr int kResetTweaks = 2021;
inline constexpr int kEditSegmentLabel = 2023;

// ---- Object
inline constexpr int kResetObjectTransform = 3001;
inline constexpr int kNumericTransform = 3002;
inline constexpr int kCreate3DText = 3003;
inline constexpr int kCreate3DLathe = 3004;
inline constexpr int kCreateSphereKey = 3005;  // Ctrl+P, which has no menu item
inline constexpr int kCreate3DNull = 3006;
inline constexpr int kCreate3DFlag = 3007;
inline constexpr int kImportImageObject = 3008;
inline constexpr int kImportFolderOfImages = 3009;
inline constexpr int kImportIllustratorFile = 3011;
inline constexpr int kImport3DModel = 3012;
inline constexpr int kExport3DModel = 3013;
inline constexpr int kConvertExtrusion = 3015;
inline constexpr int kConvertTextToOutlines = 3016;
// Create 3D Primitive: Sphere to Pyramid (4), the object kinds 5 to 14 in menu order.
inline constexpr int kFirstPrimitive = 7001;
inline constexpr int kLastPrimitive = 7010;

// ---- Panel: item i toggles the frame manager's panel at menu position i.
inline constexpr int kFirstPanelItem = 4001;

// ---- Window
inline constexpr int kAbout = 5001;
inline constexpr int kHelp = 5002;
// The multiple-document client's window list: the workspace window, then render window i.
inline constexpr int kWorkspaceWindowEntry = 5004;
inline constexpr int kFirstRenderWindowEntry = 5005;

// The Window menu's ids end here: the client lists no more render windows than reach it.
inline constexpr int kLastWindowEntry = 5099;

}  // namespace menu_ids
