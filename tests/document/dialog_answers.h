#pragma once
// The document's questions (document/document_dialogs.h) answered by a test: each kind of question
// takes the answers queued for it, in order, and with none left answers as the interface's
// default does (a program without windows: the first button, every prompt and file dialog
// cancelled). Every question asked is kept, with what it showed.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/services.h"
#include "document/document_dialogs.h"

namespace dialoganswers {

class DialogAnswers : public DocumentDialogs {
  public:
    enum class Kind { question, text, open, save };
    struct Asked {
        Kind kind;
        std::string text;     // the question, the prompt, the dialog's title or prompt
        std::string shown;    // the text prompt's first value, the save dialog's proposed name
        std::vector<int> kinds;
        std::vector<std::string> buttons;
        bool offerSkipAll = false;
    };
    // A file dialog's answer: the path chosen, or cancelled (none), and the Skip All box.
    struct File {
        std::optional<std::string> path;
        bool skipAll = false;
    };

    int askThreeButtonQuestion(const char* text, const char* button1, const char* button2,
                               const char* button3, const char* title) override {
        asked.push_back(
            {Kind::question, text, title ? title : "", {}, {button1, button2, button3}, false});
        if (buttons.empty()) return DocumentDialogs::askThreeButtonQuestion(
                                 text, button1, button2, button3, title);
        const int pressed = buttons.front();
        buttons.pop_front();
        return pressed;
    }
    bool askForText(const char* prompt, std::string& text) override {
        asked.push_back({Kind::text, prompt, text, {}, {}, false});
        if (texts.empty()) return DocumentDialogs::askForText(prompt, text);
        const std::optional<std::string> typed = texts.front();
        texts.pop_front();
        if (typed) text = *typed;
        return typed.has_value();
    }
    bool chooseFileOfKinds(OpenChoice& choice) override {
        asked.push_back({Kind::open, choice.title, "", choice.kinds, {}, choice.offerSkipAll});
        if (files.empty()) return DocumentDialogs::chooseFileOfKinds(choice);
        const File answer = takeFile();
        if (choice.offerSkipAll) choice.skipAll = answer.skipAll;
        if (answer.path) choice.path = *answer.path;
        return answer.path.has_value();
    }
    bool chooseFileToSave(SaveChoice& choice) override {
        asked.push_back({Kind::save, choice.prompt, choice.proposedName, choice.kinds, {}, false});
        if (files.empty()) return DocumentDialogs::chooseFileToSave(choice);
        const File answer = takeFile();
        if (answer.path) choice.path = *answer.path;
        return answer.path.has_value();
    }

    std::deque<int> buttons;
    std::deque<std::optional<std::string>> texts;
    std::deque<File> files;
    std::vector<Asked> asked;

  private:
    File takeFile() {
        File answer = files.front();
        files.pop_front();
        return answer;
    }
};

// Installed for the object's life.
struct InstalledDialogAnswers : DialogAnswers {
    ScopedService<DocumentDialogs> installed{*this};
};

}  // namespace dialoganswers
