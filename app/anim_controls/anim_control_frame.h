#pragma once
// AnimControlFrame: the frame of the Animation Controls panel: the control set boxes, the
// groups, the Easy strips and the Advanced pane's fixed column. It holds the pointers of what
// build made; the panel owns the windows themselves.

class OrvikAnimControlPanel;
class OrvikAnimPane;

struct AnimControlFrame {
    // The group of the Advanced set: the fixed column and every Advanced page. The panel shows it
    // once everything is built.
    OrvikAnimPane* advancedPane = nullptr;

    // Makes the frame's windows in the panel (through OrvikAnimControlPanel::createControl).
    void build(OrvikAnimControlPanel& panel);
};
