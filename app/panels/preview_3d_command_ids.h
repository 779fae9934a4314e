#pragma once
// The ids of the 3D Preview's commands, which the panel's controls run and the program's command
// list (app/command_lists/preview_3d_commands.cpp) defines: one place for both.

namespace preview3dcommands {

// The layouts 1 to 4: one view, two stacked, two side by side, four.
inline constexpr const char* kLayoutIds[] = {"preview3D.layout.single",
                                             "preview3D.layout.twoVertical",
                                             "preview3D.layout.twoHorizontal",
                                             "preview3D.layout.four"};
// The Render Test of views 1 to 4, and of the view that shows the main camera (the test render
// key's).
inline constexpr const char* kRenderTestIds[] = {
    "preview3D.renderTest.view1", "preview3D.renderTest.view2", "preview3D.renderTest.view3",
    "preview3D.renderTest.view4"};
inline constexpr const char* kRenderTestMainCamera = "preview3D.renderTest.mainCamera";
inline constexpr const char* kDraftShading = "preview3D.draftShading";
inline constexpr const char* kLoadBackground = "preview3D.loadBackground";
inline constexpr const char* kClearBackground = "preview3D.clearBackground";

// The id of layout 1 to 4, of view 1 to 4's Render Test; "" (no command) outside 1 to 4.
constexpr const char* layoutCommand(int layout) {
    return layout >= 1 && layout <= 4 ? kLayoutIds[layout - 1] : "";
}
constexpr const char* renderTestCommand(int view) {
    return view >= 1 && view <= 4 ? kRenderTestIds[view - 1] : "";
}

}  // namespace preview3dcommands
