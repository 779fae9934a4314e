#pragma once
// The window procedures of the toolkit's two window classes and the dispatch of a message to one
// virtual operation of a vqWindow.
//
// Both procedures keep the "VQPROP" property, record the active window, turn input-method
// characters into characters, rewrite keys into the toolkit's key codes and hand the message to
// vqDispatchEvent. Key-down events carry characters as their codes (with Ctrl, control
// characters 1 to 26 become 'a' to 'z'), and Tab, Page Up, Page Down, End, Home, the arrows and
// Delete as 1000 plus their key code (with Ctrl also the digits and the numeric-pad multiply
// key); other key presses produce no event. Key-up events carry the plain key code.

#include <cstdint>

#include "platform/ui/msg.h"

class vqWindow;
class vqEvent;

intptr_t vqWindowProc(platform::Win* win, platform::Msg& msg);
intptr_t vqMDIWindowProc(platform::Win* win, platform::Msg& msg);

// Builds the event of msg for w and calls the operation of its type; *result starts as the
// event's result and receives it afterwards. True when the default procedure should run too.
bool vqDispatchEvent(vqWindow* w, const platform::Msg& msg, intptr_t* result);
// The same with an event built already (its type chooses the operation).
bool vqDispatchBuiltEvent(vqWindow* w, vqEvent& event);

// The toolkit window of the native window activated last.
vqWindow* vqGetActiveWindow();
int vqGetActiveWindowAux();

// The active-window record drops a window that is being deleted (called by ~vqWindow).
void vqForgetActiveWindow(vqWindow* window);
