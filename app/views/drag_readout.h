#pragma once
// The values a view shows over itself while an object tool drags (the heads-up custom line): the
// first dragged node's translate for Track and Dolly, its rotation for Tumble and Roll, its scale
// for Scale, each axis with two decimals.

#include "app/views/view_tool_state.h"
#include "core/a_string.h"

class DAGNode;

AString dragReadout(ViewToolSteps::Tool tool, DAGNode& node);
