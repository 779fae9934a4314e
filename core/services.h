#pragma once
// How a lower layer reaches the layers above it. There are two ways, and only these two.
//
// 1. Behaviour that belongs to a scene member is a virtual operation of the member: of
//    SceneMember, of DAGNode, or of the base the behaviour belongs to. The body in the base is
//    the answer of a member that has nothing to add, and the class that knows better (an object,
//    a text character) overrides it. The scene asks the member; nothing is installed.
//    Examples: SceneMember::getSelectableUnit, SceneMember::onSelectionChanged,
//    SceneMember::clearOtherMarks, DAGNode::getLinkedSelectionRoot, DAGNode::getFaceProfile.
//
// 2. What a subsystem needs of the application (a preference, a manager the application owns,
//    a message box, a window counter) is one narrow interface per subsystem boundary: a class of
//    virtual operations whose bodies are the documented defaults, that is what the subsystem does
//    while nothing is installed (tests, tools, a program still starting). The subsystem asks
//    Service<Interface>::get(); the application installs its implementation in one place, the
//    start-up (app/startup.h); a test installs a fake for its own scope with ScopedService.
//
//    The interface is declared beside the subsystem that asks (core/core_services.h,
//    core/user_messages.h for the messages and the Escape key every subsystem asks for,
//    core/keyboard_state.h, text/text_services.h, materials/material_services.h,
//    render/render_services.h, toolkit/window/vq_shell_services.h, and the document's split by
//    concern: document/scene_manager.h, project_file_services.h, window_geometry.h, ...); the
//    implementation lives with the layer that provides it (the application's in app/services/,
//    one pair of files per interface) and is installed by the start-up.
//    Interfaces are split by concern and kept small enough to read at once. A new need across a
//    boundary is a virtual operation, with its default as the body, of the interface of that
//    concern; a concern no interface covers gets an interface of its own. An operation is
//    declared once, in the lowest interface that needs it.
//
// Not to be confused with registrations: where many providers serve one kind and one is chosen by
// a name or a file (member classes by class name, registerMemberClass; image codecs by file,
// registerImageFileCodec), the providers register in a table. The start-up fills those too.
//
// Installation happens before the subsystems run and is not changed while they run on other
// threads; reads are safe from any thread.

#include <atomic>

template <typename Interface>
class Service {
  public:
    // The installed implementation, or the interface's own (its defaults) when none is.
    static Interface& get() {
        Interface* installed = installed_.load(std::memory_order_acquire);
        return installed ? *installed : defaults();
    }
    // Installs an implementation (not owned; null goes back to the defaults). The one installed
    // before, or null.
    static Interface* install(Interface* implementation) {
        return installed_.exchange(implementation, std::memory_order_acq_rel);
    }
    static bool isInstalled() { return installed_.load(std::memory_order_acquire) != nullptr; }

  private:
    static Interface& defaults() {
        static Interface instance;
        return instance;
    }
    static inline std::atomic<Interface*> installed_{nullptr};
};

// Installs an implementation for the life of the object and puts back what was installed before.
template <typename Interface>
class ScopedService {
  public:
    explicit ScopedService(Interface& implementation)
        : previous_(Service<Interface>::install(&implementation)) {}
    ~ScopedService() { Service<Interface>::install(previous_); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

  private:
    Interface* previous_;
};
