#pragma once
// vqInputDialog: asks for one line of text or one integer on a dialog template named by the
// requesting code (172, 1083 or 1084: prompt 1004, edit field 1003, OK 1, Cancel 2). A value
// object built on the stack; it owns nothing between runs. Texts hold at most 255 bytes.

#include "platform/ui/dialog.h"

class vqWindow;

class vqInputDialog : public platform::DialogHandler {
  public:
    static constexpr int kTextCapacity = 256;
    static constexpr int kPromptItem = 1004;
    static constexpr int kEditItem = 1003;

    // Null texts are taken as empty.
    vqInputDialog(int dialogId, vqWindow* owner, const char* prompt, int promptItemId,
                  int editItemId, const char* initialText, const char* title);
    ~vqInputDialog() override;

    // OK: at most 255 bytes of the entry into out (room for 256 needed; size is not consulted)
    // and 0; Cancel: -1; without a dialog id -1 at once.
    virtual int runForText(char* out, int size);
    // OK: the integer at the start of the entry ("%d") into out and 0, a number beyond int held
    // at int's limit; Cancel, no dialog id, or an entry that does not begin with a number: -1
    // with out untouched.
    virtual int runForInt(int* out);
    // Every text empty, both item ids, the dialog id and the owner 0 and null.
    virtual void reset();

    bool onInit(platform::Win* dialog) override;
    bool onCommand(platform::Win* dialog, int id, int code) override;

    const char* getResultText() const { return resultText_; }

  private:
    int run();

    char resultText_[kTextCapacity] = {};
    int promptItemId_ = 0;
    char promptText_[kTextCapacity] = {};
    char title_[kTextCapacity] = {};
    int editItemId_ = 0;
    char initialText_[kTextCapacity] = {};
    int dialogId_ = 0;
    vqWindow* owner_ = nullptr;
};
