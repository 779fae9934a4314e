// The application panel's base: content size, title, description, the flag, and the commands
// run in the context the panel is given.

#include "app/panels/vq_panel_child.h"

#include "app/commands/command_registry.h"
#include "app/commands/ui_context.h"
#include "app/panels/vq_panel.h"
#include "document/scene_manager.h"

vqPanelChild::vqPanelChild(const vqRect& rect, vqWindow* parent, const char* name,
                           const vqWindowOptions& options)
    : vqTabbedWindow(rect, parent, name, options) {}

vqPanelChild::~vqPanelChild() {
    if (hearing_) hearing_->unsubscribe(*this);
}

void vqPanelChild::setCommandContext(UiContext* context) {
    if (hearing_) hearing_->unsubscribe(*this);
    commandContext_ = context;
    hearing_ = context ? context->notices : nullptr;
    if (hearing_) hearing_->subscribe(*this);
    followDocument();
}

void vqPanelChild::listenForChanges(ChangeKinds kinds) {
    listensTo_ = kinds;
    listening_ = true;
    followDocument();
}

void vqPanelChild::followDocument() {
    documentSubscription_.reset();
    if (!listening_ || !commandContext_ || !commandContext_->document) return;
    documentSubscription_.emplace(commandContext_->document->changes(), documentChanges_);
}

void vqPanelChild::DocumentChanges::onChanges(const ChangeSet& changes) {
    // A new document first: the panel binds to it before anything of it is shown again.
    if (changes.has(ChangeKind::sceneReplaced)) panel_.updatePanel();
    const OrvikSceneManager* document = panel_.commandContext_ ? panel_.commandContext_->document
                                                               : nullptr;
    const bool rendering = document && document->renderProgress().isRenderingOutput();
    for (const ChangeNotice& notice : changes) {
        if (rendering && notice.kind == ChangeKind::currentFrame) continue;
        if (panel_.listensTo_.has(notice.kind)) {
            panel_.refreshPanel();
            return;
        }
    }
}

UiContext* vqPanelChild::contextOfWindow(const vqWindow* window) {
    return commandContextOfWindow(window);
}

void vqPanelChild::announceToPanels(const UiNotice& notice) const {
    if (commandContext_ && commandContext_->notices) commandContext_->notices->announce(notice);
}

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
