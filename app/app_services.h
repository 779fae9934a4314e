#pragma once
// The application's side of the services the lower layers ask for (core/services.h): one class
// per interface whose provider exists, each in app/services/ with its own pair of files, handed
// the record of the application's managers (app/services/app_managers.h) and installed by the
// start-up (app/startup.h). Without the managers the defaults answer. This header gathers them
// for the start-up and the bindings that define some of their answers
// (app/app_animation_bindings.cpp: the track manager's), with the managers they answer.
//
// Still served by their defaults, for want of a provider: CoreServices::linkedSelectionEnabled
// (the option lives in the preferences), of vqShellServices everything but the real-time sliders
// and the playback stop (the timeline's scrubbing, the picture chooser's files, the menus), and
// of MaterialServices everything but resources, the colour chooser and what the renderer
// answers (the document, its image cache, the renderer's contexts and movies).

#include "app/services/app_animation_services.h"
#include "app/services/app_core_services.h"
#include "app/services/app_material_services.h"
#include "app/services/app_object_selection_services.h"
#include "app/services/app_object_services.h"
#include "app/services/app_render_services.h"
#include "app/services/app_scene_manager_services.h"
#include "app/services/app_shell_services.h"
#include "app/services/app_text_services.h"
#include "app/services/app_undo_services.h"

#include "animation/orvik_track_manager.h"
#include "document/scene_manager.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_flag_unit_manager.h"
#include "managers/orvik_forces_manager.h"
#include "managers/orvik_light_manager.h"
#include "managers/orvik_lighting_style_manager.h"
#include "managers/orvik_material_manager.h"
#include "managers/orvik_object_manager.h"
#include "managers/orvik_object_style_manager.h"
#include "text/orvik_text_manager.h"
#include "toolkit/window/vq_busy_cursor.h"
