// Typing into a 3D text: one character appended to a bevelled text object of 20, 200 and 1,000
// characters (a title, a paragraph, a page), from the key to the new character's extruded mesh:
// the block edit, the layout (a plain line layout standing in for the text window's),
// OrvikObjectManager::buildTextObjects with the text window's arguments (the poses spread, so
// every character is measured again), and the new character's preview mesh built. Each keystroke
// is taken back, untimed, so that every one types into the same length. Beyond the work that is
// proportional to the text (every character laid out and placed again), a keystroke must cost
// the same at every length. A second benchmark builds a 10,000-character text at once (the
// objects only: no transforms reset, so nothing is extruded), the size the text window must
// survive.
//
// The document is the default one with the medium bevel on its style, in a scene manager with a
// track manager, as the application has them. The font is DejaVu Sans (fonts-dejavu-core).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "geometry/packed_obj_db.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/primitives/object_p.h"
#include "tests/document/document_program.h"
#include "text/font.h"
#include "text/profile_t.h"
#include "text/text_attr.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontName = "DejaVu Sans";
constexpr const char* kSentence = "The quick brown fox jumps over the lazy dog. ";

class BenchSceneServices : public SceneManagerServices {
  public:
    OrvikSceneManager* sceneManager() override { return manager; }
    OrvikTrackManager* trackManager() override { return tracks; }
    OrvikSceneManager* manager = nullptr;
    OrvikTrackManager* tracks = nullptr;
};

class BenchAnimationServices : public AnimationServices {
  public:
    SceneX* currentScene() override { return manager ? manager->getDocumentScene() : nullptr; }
    OrvikSceneManager* manager = nullptr;
};

// The text window's layout as far as the build reads it: one line per paragraph, cells as wide
// as the glyphs' advances at the run's size.
void layOut(TextBlock& block) {
    double x = 0.0, y = 0.0;
    for (int k = 0; k < block.getCharCount(); ++k) {
        TextChar& c = *block.getChar(k);
        const TextAttr* attr = block.getCharAttr(k);
        const tolbrent::Font* font = block.findFont(attr->Name.c_str());
        const double advance = font ? font->getAdvanceWidth(c.Char) : 0.0;
        c.CharWidth =
            advance > 0 ? advance * attr->Size * attr->WidthScale / 100.0 : attr->Size / 2.0;
        c.CharPosX = x;
        c.CharPosY = y;
        if (c.Char == TextChar::kReturn) {
            x = 0.0;
            y += 1.2 * attr->Size;
        } else {
            x += c.CharWidth;
        }
    }
}

// A document with a text of the given characters, built once; the program's services installed
// for its lifetime.
class TextDocument {
  public:
    TextDocument() {
        sceneManager.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Bench", nullptr)),
                                 nullptr);
        sceneServices.manager = &sceneManager;
        sceneServices.tracks = &trackManager;
        animationServices.manager = &sceneManager;
        SceneX& scene = *sceneManager.getDocumentScene();
        block = new TextBlock(&scene, "Title");
        block->setOfficialNameAndName("Title");
        TextAttr* run = block->addAttr();
        run->Name = kFontName;
        run->Size = 72.0;
        block->addFont(
            new tolbrent::Font(false, tolbrent::kFontFileTrueType, kFontName, kFontPath, nullptr));
        ObjectP* null = ObjectP::createNullObject(&scene, "Title", ObjectP::kNullTextBlock);
        null->linkParent(scene.getRoot());
    }

    // One edit as the text window makes it; the build's result.
    template <class Edit>
    int edit(Edit&& change, bool resetTransforms, bool spread) {
        block->resetOriginalIndices();
        auto previous = std::make_unique<TextBlock>(*block);
        change(*block);
        layOut(*block);
        return objects.buildTextObjects(block, previous.get(), resetTransforms, false, -1, nullptr,
                                        false, false, true, spread);
    }
    void append(const std::string& text, bool resetTransforms, bool spread) {
        edit(
            [&](TextBlock& b) {
                for (unsigned char c : text)
                    b.insertChar(b.getCharCount(), c, *b.getAttr(0), false);
            },
            resetTransforms, spread);
    }
    // The object of the block's last character, its preview mesh built.
    PackedObjDB* lastCharacterMesh() {
        const int last = block->getCharCount() - 1;
        for (SceneMember* member :
             *sceneManager.getDocumentScene()->getMemberArray(kMemberTypeObject)) {
            TextBlock* owner = nullptr;
            if (!isTextObject(member, &owner) || owner != block) continue;
            auto* object = static_cast<ObjectX*>(Object::fromMember(member));
            if (ProfileT::fromMember(object->getFace())->getCharIndex() == last)
                return object->getDynamicGeometry(kQualityPreview, nullptr);
        }
        return nullptr;
    }

    DocumentProgram program;
    OrvikSceneManager sceneManager;
    OrvikTrackManager trackManager;
    OrvikObjectManager objects;
    BenchSceneServices sceneServices;
    BenchAnimationServices animationServices;
    ManagerServices managers;
    ScopedService<SceneManagerServices> installedScene{sceneServices};
    ScopedService<AnimationServices> installedAnimation{animationServices};
    ScopedService<ManagerServices> installedManagers{managers};
    TextBlock* block = nullptr;
};

std::string textOfLength(int length) {
    std::string text;
    while (int(text.size()) < length)
        text += kSentence;
    return text.substr(0, size_t(length));
}

void BM_TypeOneCharacterAtTheEnd(benchmark::State& state) {
    if (!std::filesystem::exists(kFontPath)) {
        state.SkipWithError("fonts-dejavu-core is not installed");
        return;
    }
    TextDocument document;
    document.append(textOfLength(int(state.range(0))), true, true);
    document.lastCharacterMesh();
    for (auto _ : state) {
        document.append("x", false, true);
        PackedObjDB* mesh = document.lastCharacterMesh();
        if (!mesh || mesh->elements.count() == 0) {
            state.SkipWithError("the new character has no mesh");
            break;
        }
        benchmark::DoNotOptimize(mesh);
        state.PauseTiming();  // taking the keystroke back is not typing it
        document.edit([](TextBlock& b) { b.removeChar(b.getCharCount() - 1); }, false, true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_BuildTenThousandCharacters(benchmark::State& state) {
    if (!std::filesystem::exists(kFontPath)) {
        state.SkipWithError("fonts-dejavu-core is not installed");
        return;
    }
    const std::string text = textOfLength(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<TextDocument>();
        state.ResumeTiming();
        document->append(text, false, false);
        benchmark::DoNotOptimize(document->block->getCharCount());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_TypeOneCharacterAtTheEnd)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTenThousandCharacters)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
