#pragma once
// The document program of the copy and undo tests: the program's classes and services, and a
// profile library for library profiles to load from.

#include "tests/document/document_program.h"
#include "tests/support/scene_generator.h"

namespace undocopy {

class StartedDocumentProgram : public DocumentProgram {
  private:
    scenegen::ScopedProfileLibrary profiles_;
};

}  // namespace undocopy
