#pragma once
// Text-variable batches: a tab-delimited text file whose every accepted line is one batch, its
// fields replacing the variables of the project's text blocks when the project is rendered batch
// by batch. The scene manager keeps the file's path, the current batch number and the batches
// (OrvikSceneManager::readTextVariableFile and getTextVariableBatch, text_variables.cpp), and the
// project stores all three.
//
// The line rule, the same for the file's lines and the batch texts stored in a project:
// - blanks are space, 0x01, CR and LF; tab is not blank, it separates fields; bytes of 0x80 and
//   above are never blank;
// - a line whose first non-blank byte is '#' is a comment and gives no batch;
// - otherwise every tab ends a field and the end of the line ends the last one; the blanks that
//   lead a field are dropped, inner and trailing blanks stay. So a line ending with a tab gets an
//   empty last field, and an empty or all-blank line gives one empty field.

#include <vector>

#include "core/a_string.h"

// The longest line a batch is made from (bytes, without the line break). Longer lines are
// refused whole rather than split, so that no batch is cut or made from the rest of a line.
inline constexpr int kMaxTextVariableLine = 65535;

// Appends the fields of the line (`length` bytes, no terminator needed) to `fields`, which it
// does not empty first: false, and nothing appended, for a comment line.
bool splitTextVariableLine(const char* line, int length, std::vector<AString>& fields);

// The fields joined by single tabs, none after the last; "" for a batch without fields.
AString joinTextVariableBatch(const std::vector<AString>& batch);
