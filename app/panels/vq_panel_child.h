#pragma once
// vqPanelChild: the base of every application panel (the 3D preview, the object, material,
// lighting and animation panels and the rest). A panel declares how large its content is, so
// that the holder it is shown in (vqPanel) knows when to scroll it, and carries a title and a
// description. It is never placed in the workspace directly: the frame manager wraps each panel
// in a vqPanel, which a frame shows as one of its tabs.
//
// The panel's own constructor creates the native window; this base does not. Each panel provides
// updatePanel (the document's scene was replaced: take the new one) and refreshPanel (something
// it shows changed: show it again). A panel hears the document's changes for itself: given the
// kinds its record declares (app/command_lists/program_panels.h) and a context with a document, it
// refreshes when a delivery holds one of those kinds, and takes every new scene. The UI-state
// operations do nothing unless the panel keeps interface state of its own.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/commands/command_context_holder.h"
#include "app/commands/ui_notices.h"
#include "core/change_notices.h"
#include "core/a_string.h"
#include "toolkit/controls/vq_tabbed_window.h"

class vqUIState;
struct UiContext;

class vqPanelChild : public vqTabbedWindow, public UiNoticeListener, public CommandContextHolder {
  public:
    // The content size starts at 0 x 0 (no scrolling); no native window is made here.
    vqPanelChild(const vqRect& rect, vqWindow* parent, const char* name,
                 const vqWindowOptions& options = {});
    ~vqPanelChild() override;

    virtual void updatePanel() = 0;
    virtual void refreshPanel() = 0;
    // The change kinds the panel shows (its record's): from then on, while its context has a
    // document, each delivery of the document's changes that holds one of them refreshes it, and
    // one that replaces the scene updates it first. The frames a render to file steps through
    // are no time the user chose: the current frame's changes do not count while one runs.
    void listenForChanges(ChangeKinds kinds);
    ChangeKinds changesListenedTo() const { return listensTo_; }
    // A flag the panel uses as it likes; true at first.
    virtual void setPanelFlag(bool flag) { panelFlag_ = flag; }
    virtual bool getPanelFlag() { return panelFlag_; }
    // The content size in pixels; 0 in a direction means the panel never scrolls that way. With
    // relayout, a hosting vqPanel lays the panel out again at once; before the panel is hosted
    // the size is set without it.
    virtual void setContentWidth(int32_t width, bool relayout);
    virtual void setContentHeight(int32_t height, bool relayout);
    virtual int32_t getContentWidth() { return contentWidth_; }
    virtual int32_t getContentHeight() { return contentHeight_; }
    // The panel's UI-state record (the one its panel record makes): taken after a project load
    // (sync), filled before the workspace layout is written (save), read back when a project
    // opens and at start-up (restore). A panel without interface state ignores them.
    virtual void syncUIState(vqUIState* /*state*/) {}
    virtual void saveUIState(vqUIState* /*state*/) {}
    virtual void restoreUIState(vqUIState* /*state*/) {}
    // Null text counts as empty.
    virtual void setTitle(const char* title) { title_ = title ? title : ""; }
    virtual const char* getTitle() { return title_.c_str(); }
    virtual void setDescription(const char* text) { description_ = text ? text : ""; }
    virtual const char* getDescription() { return description_.c_str(); }

    // The context the panel's buttons and menus run their commands in (null: none, and every
    // command answers that it cannot run); it must outlive the panel. The application gives
    // every panel its own. The panel hears the context's notices from then on.
    virtual void setCommandContext(UiContext* context);
    UiContext* commandContext() const override { return commandContext_; }
    // The context of the panel the window is in (the window itself, or its nearest ancestor
    // that is a panel): what a control inside a panel tells the other panels through. Null
    // outside a panel, or in one given no context.
    static UiContext* contextOfWindow(const vqWindow* window);

    // A notice of another panel (app/commands/ui_notices.h): a panel that acts on one
    // overrides this; the others ignore them all.
    void onUiNotice(const UiNotice&) override {}

  protected:
    // The hosting vqPanel laid out again, when the panel has one.
    void relayoutHolder();
    // Whether the command of the id can run in the panel's context: false without a context or
    // for an id the registry does not have.
    bool canRunCommand(std::string_view id) const;
    // Runs the command of the id in the panel's context; false when it could not run.
    bool runCommand(std::string_view id);
    // Tells the other panels of the context; nothing without a context.
    void announceToPanels(const UiNotice& notice) const;

  private:
    // The document's changes, heard for the panel.
    class DocumentChanges : public ChangeListener {
      public:
        explicit DocumentChanges(vqPanelChild& panel) : panel_(panel) {}
        void onChanges(const ChangeSet& changes) override;

      private:
        vqPanelChild& panel_;
    };
    // Subscribes to the context's document when the panel listens and has one.
    void followDocument();

    UiContext* commandContext_ = nullptr;
    ChangeKinds listensTo_;
    bool listening_ = false;
    DocumentChanges documentChanges_{*this};
    std::optional<ScopedChangeSubscription> documentSubscription_;
    // The notices the panel listens to: its context's when it was given.
    UiNotices* hearing_ = nullptr;
    bool panelFlag_ = true;
    int32_t contentWidth_ = 0;
    int32_t contentHeight_ = 0;
    AString title_;
    AString description_;
};
