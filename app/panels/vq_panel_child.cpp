// The application panel's base: content size, title, description, the flag, and the commands
// run in the context the panel is given.

#include "app/panels/vq_panel_child.h"

#include "app/commands/command_registry.h"
#include "app/commands/ui_context.h"
#include "app/panels/vq_panel.h"

vqPanelChild::vqPanelChild(const vqRect& rect, vqWindow* parent, const char* name,
                           const vqWindowOptions& options)
    : vqTabbedWindow(rect, parent, name, options) {}

vqPanelChild::~vqPanelChild() = default;

void vqPanelChild::setContentWidth(int32_t width, bool relayout) {
    contentWidth_ = width;
    if (relayout) relayoutHolder();
}

void vqPanelChild::setContentHeight(int32_t height, bool relayout) {
    contentHeight_ = height;
    if (relayout) relayoutHolder();
}

void vqPanelChild::relayoutHolder() {
    // Before the frame manager hosts the panel its parent may be any window (the frame holder,
    // say); only a holder knows how to lay the panel out.
    if (auto* holder = dynamic_cast<vqPanel*>(getParent())) holder->relayout();
}

bool vqPanelChild::canRunCommand(std::string_view id) const {
    return commandContext_ && commandContext_->commands &&
           commandContext_->commands->canRun(id, *commandContext_);
}

bool vqPanelChild::runCommand(std::string_view id) {
    return commandContext_ && commandContext_->commands &&
           commandContext_->commands->run(id, *commandContext_);
}
