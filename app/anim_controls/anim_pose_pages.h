#pragma once
// The pose pages of the Animation Controls panel: the object pose page, the warp pose page and
// the camera pose page. Each holds the pointers of the controls its build made into the groups
// the frame made; the panel owns the windows themselves.

class OrvikAnimControlPanel;

struct ObjectPosePage {
    void build(OrvikAnimControlPanel& panel);
};

struct WarpPosePage {
    void build(OrvikAnimControlPanel& panel);
};

struct CameraPosePage {
    void build(OrvikAnimControlPanel& panel);
};
