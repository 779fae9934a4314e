// The Panel menu's toggles, one per panel record in the menu's order, and the Window menu's commands:
// About, Help, and the client's window list (the workspace window, then each render window),
// whose entries bring their window to the front with the keyboard focus.

#include "app/commands/command_family.h"
#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/commands/menu_command_ids.h"
#include "app/command_lists/program_panels.h"
#include "app/shell/frame_manager.h"
#include "app/shell/render_window_registry.h"
#include "platform/ui/window_focus.h"
#include "toolkit/window/vq_window.h"

namespace {

using commandsteps::afterStoppingPlayback;

// ---------------------------------------------------------------------------- Panel

// One toggle per panel record, in the records' order.
constexpr size_t kPanelItemCount = std::size(kProgramPanels);

bool hasFrames(const UiContext& c) {
    return c.frames != nullptr;
}

// The menu's check marks follow the toggled panel at once.
template <size_t I>
void togglePanel(UiContext& c) {
    c.frames->togglePanel(int(kProgramPanels[I].id));
    if (c.shell) c.shell->refreshMenus();
}

template <size_t I>
inline constexpr commandfamily::Text kPanelCommandId =
    commandfamily::numbered("panel.toggle.", int(I) + 1);

constexpr auto kPanelCommands = commandfamily::rows<kPanelItemCount>([]<size_t I>() {
    return CommandType{kPanelCommandId<I>.chars, kProgramPanels[I].menuText,
                       menu_ids::kFirstPanelItem + int(I), &hasFrames, &togglePanel<I>};
});

// ---------------------------------------------------------------------------- Window

bool hasShell(const UiContext& c) {
    return c.shell != nullptr;
}

void about(UiContext& c) {
    c.shell->showAbout();
}

void help(UiContext& c) {
    c.shell->showHelp();
}

bool hasWorkspace(const UiContext& c) {
    return c.workspace() != nullptr;
}

void bringWorkspaceForward(UiContext& c) {
    platform::Win* native = c.workspace()->getNativeHandle();
    if (!native) return;
    platform::setFocus(native);
    platform::setForeground(native);
}

constexpr CommandType kWindowCommands[] = {
    {"window.about", "About", menu_ids::kAbout, &hasShell, &about},
    {"window.help", "Help", menu_ids::kHelp, &hasShell, &help},
    {"window.workspace", "Workspace Window", menu_ids::kWorkspaceWindowEntry, &hasWorkspace,
     &afterStoppingPlayback<&bringWorkspaceForward>},
};

// The client lists render window i as the entry kFirstRenderWindowEntry + i, up to the end of
// the Window menu's range.
constexpr size_t kRenderWindowSlots =
    size_t(menu_ids::kLastWindowEntry - menu_ids::kFirstRenderWindowEntry + 1);

template <size_t I>
bool hasRenderWindow(const UiContext& c) {
    return c.renderWindows() && c.renderWindows()->at(int(I)) != nullptr;
}

template <size_t I>
void focusRenderWindow(UiContext& c) {
    vqWindow* window = c.renderWindows()->at(int(I));
    platform::setFocus(window->getNativeHandle());
    window->setKeyboardFocus(window);
}

template <size_t I>
inline constexpr commandfamily::Text kRenderWindowCommandId =
    commandfamily::numbered("window.render.", int(I) + 1);

constexpr auto kRenderWindowCommands = commandfamily::rows<kRenderWindowSlots>([]<size_t I>() {
    return CommandType{kRenderWindowCommandId<I>.chars, "Render Window",
                       menu_ids::kFirstRenderWindowEntry + int(I), &hasRenderWindow<I>,
                       &afterStoppingPlayback<&focusRenderWindow<I>>};
});

}  // namespace

std::span<const CommandType> panelCommands() {
    return kPanelCommands;
}

std::span<const CommandType> windowCommands() {
    return kWindowCommands;
}

std::span<const CommandType> renderWindowCommands() {
    return kRenderWindowCommands;
}
