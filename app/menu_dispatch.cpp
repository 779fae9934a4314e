#include "app/menu_dispatch.h"

#include "app/tolbrent_app.h"

bool dispatchMenuCommand(TolbrentApp& app, int id) {
    return app.runMenuCommand(id);
}
