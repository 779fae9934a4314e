#pragma once
// The texts of the renderer's GPU programs, handed to the driver as they are.

// The surface program (GLSL 1.10, compatibility profile): per-pixel shading of one material
// layer, or two blended by a Fresnel falloff, with up to seven lights, bump, specular and
// reflection maps and a filtered shadow-map lookup.
extern const char* const kSurfaceVertexShaderText;
extern const char* const kSurfaceFragmentShaderText;

// The off-screen buffers' ARB fragment programs: sums, scaling, compositing over a background
// texture and one rectangle texture over another.
extern const char* const kAddProgramText;
extern const char* const kScaleProgramText;
extern const char* const kBackgroundProgramText;
extern const char* const kOverProgramText;

// The multipass renderer's ARB lighting programs: a vertex program passing the eye-space normal
// and a fragment program lighting it with OpenGL light 0 over a rectangle texture.
extern const char* const kLightingVertexProgramText;
extern const char* const kLightingFragmentProgramText;
