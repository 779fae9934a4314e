#include "core/alert_beep.h"

#include "platform/beep.h"

void alertBeep() { platform::beep(); }
