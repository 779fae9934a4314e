// The scene manager's text requests reaching the application's object manager: a batch render's
// text variables substituted into the document's blocks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_services.h"
#include "app/startup.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "managers/manager_services.h"
#include "text/text_block.h"
#include "text/text_char.h"
#include "tests/app/program_with_document.h"

namespace app_text_services_test {

std::string plainText(const TextBlock& block) {
    std::string text;
    for (int i = 0; i < block.getCharCount(); ++i)
        text += char(block.getChar(i)->Char);
    return text;
}

TEST(AppTextServices, TheBatchRenderSubstitutesTheCurrentBatchThroughTheObjectManager) {
    apptest::ProgramWithDocument app;
    ASSERT_NE(app.services, nullptr);
    OrvikSceneManager& manager = app.manager;
    SceneX& scene = *manager.getDocumentScene();
    auto* block = new TextBlock(&scene, "Name Block");
    block->setOfficialName("Name");
    TextBlock* editor = block->findEditorBlock();
    ASSERT_NE(editor, nullptr);
    for (const char* c = "<<1>>"; *c; ++c)
        editor->addChar(new TextChar(uint16_t(*c)));
    manager.textVariableBatches = {{"Ann"}};

    sceneManagerServices().applyTextVariables();
    EXPECT_EQ(plainText(*block), "Ann");
}

}  // namespace app_text_services_test
