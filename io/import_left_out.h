#pragma once
// What a model import left out of a file: a reader makes only what the file's contents can show
// (objects with faces, materials that a face uses) and no more than its tables hold, and counts
// the rest here. At the end of the import the user is told once, in one message, what was left
// out and how much.

#include <string>
#include <utility>
#include <vector>

class ImportLeftOut {
  public:
    // format: the reader's name in the message ("3DS Import").
    explicit ImportLeftOut(const char* format) : format_(format) {}

    // Counts n more of one kind; what: the message's line for it, a printf format taking the
    // count as a long long ("%lld materials that no face uses"). Lines keep the order of their
    // first count.
    void add(const char* what, long long n = 1);
    long long count(const char* what) const;
    bool empty() const { return counts_.empty(); }

    // The message: "\r<format>: left out of this file:" and one line per kind; empty when
    // nothing was left out.
    std::string message() const;
    // Shows the message to the user (the plain message box), when there is one.
    void tell() const;

  private:
    const char* format_;
    std::vector<std::pair<const char*, long long>> counts_;
};
