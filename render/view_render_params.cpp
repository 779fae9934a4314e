#include "render/view_render_params.h"

// The members start empty; the assignment then fills every one of them, so the copy's name lists
// get blocks of the source's capacity with their own counted handles.
ViewRenderParams::ViewRenderParams(const ViewRenderParams& other) {
    *this = other;
}

// Member by member: AString and the arrays copy their contents (NameRefArray adding one
// reference per handle), NameRef shares the entry with one more reference; every one of them
// does nothing when assigned to itself.
ViewRenderParams& ViewRenderParams::operator=(const ViewRenderParams& other) = default;

const std::array<ColorF, ViewRenderParams::kDisplayColorCount>&
ViewRenderParams::defaultDisplayColors() {
    static const std::array<ColorF, kDisplayColorCount> colors = {{
        {0.825f, 0.106f, 0.096f, 1.0f},  // default camera icon; outline paths
        {0.0f, 0.0f, 0.0f, 1.0f},        // object wires; bevel profile view
        {0.0f, 1.0f, 0.0f, 1.0f},        // selected objects
        {0.825f, 0.106f, 0.096f, 1.0f},  // primary selection
        {0.47f, 0.416f, 0.84f, 1.0f},    // parent selected: outlines and axis crosses
        {0.47f, 0.416f, 0.84f, 1.0f},    // children of the selection
        {0.0f, 0.0f, 1.0f, 0.5f},        // motion-path points
        {1.0f, 0.0f, 0.0f, 0.5f},        // motion-path points
        {0.7f, 0.7f, 1.0f, 0.5f},        // motion-path lines
        {1.0f, 0.7f, 0.7f, 0.5f},        // motion-path lines
        {0.75f, 0.75f, 1.0f, 0.5f},      //
        {0.0f, 0.5f, 0.0f, 1.0f},        //
        {1.0f, 0.0f, 0.0f, 1.0f},        // axis crosses
        {0.8f, 0.8f, 0.8f, 1.0f},        // ground grid
        {0.5f, 0.5f, 0.5f, 1.0f},        // ground-grid axes
        {0.1f, 0.1f, 0.1f, 1.0f},        // orthographic and profile-edit grid
        {0.5f, 0.5f, 0.5f, 1.0f},        // grid axes and band edges
        {1.0f, 0.5f, 0.5f, 1.0f},        // sketch points and open curve ends
        {0.25f, 0.25f, 0.25f, 1.0f},     // curve points
        {0.5f, 0.5f, 0.25f, 1.0f},       // selected curve point
        {0.45f, 0.45f, 0.45f, 1.0f},     // handle dots
        {0.7f, 0.7f, 0.45f, 1.0f},       // handle dots
        {0.35f, 0.35f, 0.35f, 1.0f},     // tangent lines
        {0.6f, 0.6f, 0.35f, 1.0f},       // tangent lines
        {0.0f, 0.0f, 0.0f, 1.0f},        // curve outlines
        {0.825f, 0.75f, 0.25f, 1.0f},    // curve outlines
        {0.25f, 0.61875f, 0.25f, 1.0f},  // curve outlines (green 0.825 x 0.75)
        {0.0f, 0.0f, 0.25f, 1.0f},       // curve outlines
        {0.825f, 0.75f, 0.5f, 1.0f},     // curve outlines
        {0.25f, 0.825f, 0.5f, 1.0f},     // curve outlines
        {0.825f, 0.106f, 0.096f, 1.0f},  // outline paths
        {0.5f, 0.0f, 0.0f, 1.0f},        // outline paths
        {1.0f, 1.0f, 0.0f, 1.0f},        // line list
        {0.0f, 0.5f, 0.0f, 1.0f},        //
        {0.25f, 0.5f, 0.25f, 1.0f},      //
    }};
    return colors;
}

void ViewRenderParams::reset() {
    // A new block's values, but for the kept fields. Assigning the new block's empty lists
    // empties ours in their blocks and releases their handles.
    ViewRenderParams fresh;
    fresh.hudText = hudText;
    fresh.auxText1 = auxText1;
    fresh.auxText2 = auxText2;
    fresh.auxText3 = auxText3;
    fresh.auxText4 = auxText4;
    fresh.auxText5 = auxText5;
    fresh.pathParameters = pathParameters;
    fresh.extraPoints = extraPoints;
    fresh.glShading = glShading;
    *this = fresh;
}

void ViewRenderParams::clearLists() {
    objectList.clear();
    objectListFlags.clear();
    ghostList.clear();
    ghostListFlags.clear();
    editedProfile = nullptr;
    secondProfile = nullptr;
    auxName.clear();
    backgroundImageMap.clear();
}
