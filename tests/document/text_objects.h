#pragma once
// Text objects built by hand for the document's tests: a text block and one extruded character
// object per character, named "<block> <character>", each on its character profile
// "<block> <character> face".

#include <string>
#include <vector>

#include "core/scene_x.h"
#include "objects/extrusion/object_x.h"
#include "text/profile_t.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace texttest {

// The block (named and officially named `name`, with one attribute run when asked) holding the
// text, and its characters' objects in the style, appended to `characters` when given.
inline TextBlock* addTextObjects(SceneX& scene, const char* name, const std::string& text,
                                 const char* style, bool withAttributes,
                                 std::vector<ObjectX*>* characters = nullptr) {
    auto* block = new TextBlock(&scene, name);
    block->setOfficialNameAndName(name);
    if (withAttributes) block->addAttr();
    for (size_t i = 0; i < text.size(); ++i) {
        block->addChar()->Char = static_cast<unsigned char>(text[i]);
        const std::string objectName = std::string(name) + " " + text[i];
        auto* face = new ProfileT(&scene, (objectName + " face").c_str(), block, int(i));
        auto* character = new ObjectX(&scene, objectName.c_str());
        character->setFace(face->getName());
        character->setStyle(style);
        if (characters) characters->push_back(character);
    }
    return block;
}

}  // namespace texttest
