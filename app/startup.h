#pragma once
// The program's start-up: the one place that wires the subsystems together before anything runs.
// The application object starts it when it is made and stops it when it goes, after its managers
// (app/tolbrent_app.h); StartedProgram does the same for the tests that need the program's
// wiring without the application. The services answer the application's managers through the
// record the application fills (startedAppManagers), and their defaults while it is empty.
//
// startTolbrent runs, in this order:
// 1. The allocation-failure handler (core/errors.h).
// 2. The class registrations: every scene-member class the scene reader can make, one
//    registration function per subsystem (kClassRegistrations in startup.cpp). A keyword class
//    whose table is to be registered before any object of it exists joins the same list.
// 3. The services: the application's implementations of the interfaces through which the lower
//    layers reach the higher ones (core/services.h, app/app_services.h), installed in
//    installServices (startup.cpp).
// 4. The starts: what must run while the program runs, each with the stop that undoes it
//    (kStarts in startup.cpp): the product's resources for the window layer, the image library, the interface string table.
// stopTolbrent undoes 4 and 3, the last first; registrations are tables of the program and stay.
//
// Adding to it is one line: a subsystem's registration function to kClassRegistrations, a
// start and its stop to kStarts, an installation to installServices (with the implementation's
// member in ProgramServices).
//
// A test of one subsystem calls that subsystem's own line of these lists (registerProfileClasses,
// registerTextBlockClass, startImageFiles...), the same function the start-up calls.

class AppAnimationServices;
struct AppManagers;
class AppTextServices;

// Runs the start-up; a second call before stopTolbrent does nothing.
void startTolbrent();
// Undoes the start-up; nothing when it has not run.
void stopTolbrent();
bool isTolbrentStarted();

// The text services the start-up installed; null when the program is not started.
AppTextServices* startedTextServices();
// The record of the application's managers the installed services work with (the application
// fills it when it has made them); null when the program is not started.
AppManagers* startedAppManagers();
// The render window services the start-up installed (the render windows of renders to file, and
// whether one is rendering now); null when the program is not started.
// The animation services the start-up installed (the scene the track manager works on is kept
// there); null when the program is not started.
AppAnimationServices* startedAnimationServices();

// Starts the program for the life of the object.
class StartedProgram {
  public:
    StartedProgram() { startTolbrent(); }
    ~StartedProgram() { stopTolbrent(); }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
};
