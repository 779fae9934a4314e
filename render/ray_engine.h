#pragma once
// Which engine answers the program's ray queries, chosen once when the program is configured (the
// CMake option TOLBRENT_EMBREE), never per query: Intel Embree when it was available at build
// time, the program's own kd-trees (render/kd_tree.h) otherwise. Both answer the same query
// (render/scene_ray_query.h) under the same hit rules; the kd-trees stay built into the program as
// the reference the tests hold Embree's answers to.

enum class RayEngine { kdTree, embree };

#ifdef TOLBRENT_RAY_ENGINE_EMBREE
inline constexpr bool kEmbreeRayEngineBuilt = true;
inline constexpr RayEngine kConfiguredRayEngine = RayEngine::embree;
#else
inline constexpr bool kEmbreeRayEngineBuilt = false;
inline constexpr RayEngine kConfiguredRayEngine = RayEngine::kdTree;
#endif
