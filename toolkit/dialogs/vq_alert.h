#pragma once
// vqAlert: the program's question with up to three buttons, on dialog template 1000 ("OK" 1 at
// the right, "Cancel" 2 in the middle, "Button3" 10 at the left, message 11). It shares the
// showing flag of the "Attention !" message box (vq_message.h): while either is on screen, a
// further alert is refused with -1 at once.
//
// The default owner window owns alerts, messages and pop-up menus that name no owner; each frame
// window sets it when made and puts the previous one back when it goes.

#include "platform/ui/dialog.h"

class vqWindow;

// Shows the alert and answers 1, 2 or 3 for the button pressed (Enter: 1, Escape: 2, also when
// button 2 is hidden); -1 at once while an alert or message shows, or when the dialog cannot be
// made; 0 when an exception escaped from inside the dialog. A null button text hides that button;
// an empty title keeps the template's caption. kind is not used by the dialog. Messages use "\r"
// for line breaks.
int vqAlert(vqWindow* owner, const char* message, const char* button1, const char* button2,
            const char* button3, int kind, const char* title);

// The owner of alerts, messages and file dialogs that name none: the shell's answer
// (vqShellServices::defaultDialogOwner) while it is a window, else null.
platform::Win* vqGetDefaultOwnerWindow();

inline constexpr int kAlertDialogId = 1000;
inline constexpr int kAlertButton1 = 1;
inline constexpr int kAlertButton2 = 2;
inline constexpr int kAlertButton3 = 10;
inline constexpr int kAlertMessageItem = 11;

// The dialog procedure of template 1000: the alert's record is the handler's state.
class vqAlertDialogProc : public platform::DialogHandler {
  public:
    struct Record {
        const char* button1;
        const char* button2;
        const char* button3;
        const char* message;
        const char* title;
        int kind;
    };
    explicit vqAlertDialogProc(const Record& record) : record_(record) {}
    bool onInit(platform::Win* dialog) override;
    bool onCommand(platform::Win* dialog, int id, int code) override;

  private:
    Record record_;
};
