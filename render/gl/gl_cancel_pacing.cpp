#include "render/gl/gl_cancel_pacing.h"

#include <GL/gl.h>

#include "core/progress.h"

bool drawingCancelled() {
    glFinish();
    return reportProgress(0, 0);
}
