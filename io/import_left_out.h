#pragma once
// What a model import left out of a file: a reader makes only what the file's contents can show
// (objects with faces, materials that a face uses) and no more than its tables and the import's
// limits hold, and counts the rest here. At the end of the import the user is told once, in one
// message, what was cut by a limit and so is missing from the scene; what shows nothing (a
// material no face uses, a group without polygons, which the program's own files may well hold)
// is only noted.

#include <string>
#include <vector>

class ImportLeftOut {
  public:
    // format: the reader's name in the message ("3DS Import").
    explicit ImportLeftOut(const char* format) : format_(format) {}

    // Counts n more of one kind cut by a limit; what: the message's line for it, a printf
    // format taking the count as a long long ("%lld materials past the 20000 a file may hold").
    // Lines keep the order of their first count.
    void add(const char* what, long long n = 1) { count(what, n, true); }
    // The same for a kind whose absence shows nothing ("%lld materials that no face uses").
    void addUnseen(const char* what, long long n = 1) { count(what, n, false); }
    long long count(const char* what) const;

    // The message of the kinds cut by a limit: "\r<format>: left out of this file:" and one line
    // per kind; empty when there are none.
    std::string message() const { return text(true); }
    // Shows the message to the user (the plain message box), when there is one, and notes the
    // kinds that show nothing.
    void tell() const;

  private:
    struct Kind {
        const char* what;
        long long count;
        bool shown;
    };
    void count(const char* what, long long n, bool shown);
    std::string text(bool shown) const;

    const char* format_;
    std::vector<Kind> kinds_;
};
