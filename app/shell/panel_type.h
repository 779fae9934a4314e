#pragma once
// PanelType: one panel of the application as one record: its id, its tab title and menu text,
// the size of its content, the change kinds it listens to, its factory and its interface-state
// record. The program's list of them is app/command_lists/program_panels.h; the frame manager is
// handed a list and knows its panels by nothing else.
//
// The ids are PanelId's (managers/manager_services.h), the numbers the saved workspace layouts
// name panels by.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/change_notices.h"
#include "managers/manager_services.h"

class vqPanel;
class vqPanelChild;
class vqUIState;
struct UiContext;

// Makes the panel in its holder, wired to what the context gives (its document, its managers).
using PanelFactory = std::unique_ptr<vqPanelChild>(vqPanel& holder, UiContext& context);

struct PanelType {
    PanelId id;
    const char* title;     // the tab text
    const char* menuText;  // the Panel menu item
    // The content size set on the panel before it is hosted (0 by 0: the panel keeps its own),
    // and the directions its holder may show scroll bars in.
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    bool horizontalBar = false;
    bool verticalBar = false;
    // What the panel shows of the document: it refreshes when a change of one of these kinds is
    // delivered (and takes the new document when the scene is replaced, whatever it declares).
    ChangeKinds listensTo;
    // Null: the program has no such panel yet, and a placeholder showing the title stands in.
    PanelFactory* make = nullptr;
    // The interface-state record the panel saves into the workspace; null: it keeps none.
    vqUIState* (*makeUIState)() = nullptr;
};

// One past the largest id of the list: a table of its panels by id has this many places.
constexpr size_t panelIdSlots(std::span<const PanelType> types) {
    size_t slots = 0;
    for (const PanelType& type : types)
        slots = size_t(type.id) + 1 > slots ? size_t(type.id) + 1 : slots;
    return slots;
}

// The record of the id in the list; null for an id none has.
inline const PanelType* findPanelType(std::span<const PanelType> types, int id) {
    for (const PanelType& type : types)
        if (int(type.id) == id) return &type;
    return nullptr;
}
