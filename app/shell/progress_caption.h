#pragma once
// The caption long operations tell the user their progress in: the MDI client window's title,
// which the frame window shows after its own ("Rendering 3 of 10 (press ESCAPE to abort)", a
// finished movie's note). Its users are given the caption they write, so that one without the
// frame window (a test) gives its own. UI thread only.

#include <string>

class ProgressCaption {
  public:
    virtual ~ProgressCaption() = default;
    // The caption as it stands; empty before the frame window is made.
    virtual std::string text() const;
    // The caption replaced; nothing before the frame window is made.
    virtual void show(const std::string& text);
};

// The program's caption, the frame window's.
ProgressCaption& frameWindowCaption();
