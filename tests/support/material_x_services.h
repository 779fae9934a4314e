#pragma once
// MaterialX's answers to the material stacks and layers, installed for the scope the way the
// start-up installs them for the program.

#include "core/services.h"
#include "materials/material_layer_shading.h"
#include "materials/material_stack_services.h"
#include "materials/material_x.h"

struct ScopedMaterialXServices {
    ScopedService<MaterialStackServices> stack{materialXStackServices()};
    ScopedService<LayerMaterialShading> layers{materialXLayerShading()};
};
