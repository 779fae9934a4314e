#pragma once
// The product's own resources (menus, accelerators, dialogs, bitmaps, cursors, icons, strings),
// compiled from the files of this folder at build time. The program hands them to the window
// layer at start-up: platform::Resources::install(&productResources()).

#include "platform/ui/resource_tables.h"

const platform::ResourceTables& productResources();
