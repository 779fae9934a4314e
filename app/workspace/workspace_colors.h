#pragma once
// The workspace's interface colours: dark grey for frame borders and bands, yellow for drop and
// hover highlights. They are fractions of full scale turned into 16-bit channels with truncation.

#include "core/vq_color.h"

vqColor workspaceDarkGrey();
vqColor workspaceYellow();
