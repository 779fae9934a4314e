#pragma once
// The registrations of the materials subsystem: the scene-member classes the scene reader makes
// ("ImageFile", "ImageMap", "MaterialX"), the shader classes a ShaderBlock's "begin" line makes
// ("ShaderColor", "ShaderGradient", "ShaderNoise", "ShaderNoiseWorley", "ShaderGrid",
// "ShaderImage", "ShaderLayerMap"), and the material answers of the material stacks. The program's start-up calls it once; tests of the subsystem call it too.
// A second call changes nothing.
void registerMaterialClasses();
