#pragma once
// The keyword texts the program carries inside itself (document/builtin/*.txt, compiled in by the
// build), found by the file's stem ("profiles", "sphere"...).

// The whole text of the file, or null when there is none of that stem.
const char* findBuiltInText(const char* stem);
