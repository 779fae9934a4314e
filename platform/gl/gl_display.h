#pragma once
// The OpenGL display of the program: one headless EGL display on Mesa's surfaceless platform,
// opened on first use. Every OpenGL context of the program lives on it and draws off-screen:
// views show their frame as an image read back after each swap.
//
// Failures never end the program: an operation that cannot be done returns false or null and
// leaves a sentence in lastError() that the caller may show.

#include <string>
#include <vector>

namespace platform::gl {

// Opens the display when it is not open yet; false (see lastError) when there is none.
bool openDisplay();
bool isDisplayOpen();

// Terminates the display. Refused (false) while a context or drawable of the layer is alive;
// true when the display is closed afterwards. A later call of anything here opens it again.
bool closeDisplay();

// Why the last failing operation of the layer failed; "" before any failure.
const std::string& lastError();

// Live layer objects, so that an orderly shutdown can be checked.
int liveContextCount();
int liveDrawableCount();

// The version and renderer strings of the driver, for logs ("" when no display).
std::string driverDescription();

// What OpenGL here offers the renderer: the display's off-screen drawables, and the features of
// the context that is current. Every capability is false when it is not there (no display, no
// current context, a driver without it).
struct Capabilities {
    // Of the display.
    bool pbuffers = false;       // off-screen drawables with 8-bit configurations of their own
    bool floatPbuffers = false;  // the same with 16-bit float channels
    // Of the current context.
    bool framebufferObjects = false;      // framebuffer and renderbuffer objects
    bool framebufferBlit = false;         // copies between framebuffers
    bool framebufferMultisample = false;  // multisample renderbuffers
    bool rectangleTextures = false;       // textures addressed in texels
    bool floatTextures = false;           // 16- and 32-bit float texture formats
    bool multitexture = false;            // several texture units
    bool assemblyPrograms = false;        // vertex and fragment programs in assembly
    bool shaderObjects = false;           // vertex and fragment shaders in the shading language
};
Capabilities capabilities();

// The address of an OpenGL entry point; null without a display or when the driver lacks it.
void* procAddress(const char* name);

// What a drawable's pixels are to be: sizes are minimums, as with the platform's own choice.
struct ConfigRequest {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 0;
    bool floatComponents = false;  // 16-bit half floats per channel (values above 1 are kept)
};

// A pixel configuration of the display (the counterpart of a pixel format). Plain value.
class Config {
  public:
    Config() = default;

    bool valid() const { return handle_ != nullptr; }
    int id() const { return id_; }  // -1 when not valid
    int redBits() const { return red_; }
    int greenBits() const { return green_; }
    int blueBits() const { return blue_; }
    int alphaBits() const { return alpha_; }
    int depthBits() const { return depth_; }
    bool floatComponents() const { return float_; }

    bool operator==(const Config& other) const { return handle_ == other.handle_; }

    // The display's own handle (layer-internal use).
    void* handle() const { return handle_; }
    static Config fromHandle(void* handle);

  private:
    void* handle_ = nullptr;
    int id_ = -1;
    int red_ = 0, green_ = 0, blue_ = 0, alpha_ = 0, depth_ = 0;
    bool float_ = false;
};

// The best configuration for the request: one with exactly the asked colour sizes when there is
// one, else the display's first match. Invalid (see lastError) when nothing matches.
Config chooseConfig(const ConfigRequest& request);

// Test hooks: failures of the display forced for the life of a ScopedFaults.
struct Faults {
    bool noDisplay = false;                 // as if the surfaceless platform were missing
    bool noConfigs = false;                 // chooseConfig finds nothing
    bool noFloatConfigs = false;            // only fixed-point colour configurations
    bool noContexts = false;                // context creation fails
    bool noSurfaces = false;                // pbuffer and window surfaces cannot be made
    std::vector<std::string> missingProcs;  // procAddress answers null for these names
};

class ScopedFaults {
  public:
    explicit ScopedFaults(const Faults& faults);
    ~ScopedFaults();
    ScopedFaults(const ScopedFaults&) = delete;
    ScopedFaults& operator=(const ScopedFaults&) = delete;

  private:
    Faults previous_;
};

}  // namespace platform::gl
