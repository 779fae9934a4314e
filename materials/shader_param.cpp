// The shader editors' entry list: the command menus' one-shot choice, and the run every editor
// shares.

#include "materials/shader_param.h"

#include "materials/material_services.h"
#include "materials/shader.h"

int32_t ShaderParamEntries::takeMenuChoice(int menuIndex) {
    OrvikShaderParamMenu* menu = as<OrvikShaderParamMenu>(menuIndex);
    if (!menu) return OrvikShaderParamMenu::kNoChoice;
    const int32_t choice = menu->value;
    menu->value = OrvikShaderParamMenu::kNoChoice;
    return choice;
}

bool runShaderEditor(const ShaderDialogRequest& request) {
    Shader& shader = *request.shader;
    // The dialog changes the shader itself at every step: this copy is what Cancel goes back to.
    const std::unique_ptr<Shader> before = shader.clone();
    const bool accepted = Service<MaterialServices>::get().runShaderDialog(request);
    if (accepted) {
        shader.applyEditorParams(*request.entries);
    } else {
        shader.assign(*before);
    }
    return accepted;
}
