// The Material Editor on the headless window layer with the program's OpenGL window contexts, over
// a document holding a twenty-character title extruded and bevelled from a real font (one object
// per character, all wearing the material "Gold"), a sphere, a floor and three lights, with the
// 3D Preview panel showing it in four views. The editor edits Gold.
//
//  - dragStepOurSide: one step of a drag of the Highlight Brightness slider, to the re-shaded
//    title: the row reports the value, the editor writes it into Gold, tells the characters,
//    renders the swatch's thumbnail again, the announcements are delivered, and the four views
//    redraw with 1 x 1 clients, so that the driver rasterizes next to nothing: our side of the
//    step. Beside it, viewsOurSide: the same redraw of the views without an edit, the reference
//    in the same run.
//  - dragStepEditor: the editor's part of the step alone (the row's report to the delivered
//    announcements), no view drawn.
//  - dragStepFrame: the step with the views at their real size (the driver's rasterization
//    included), for comparison.
//  - dragStepEditorTraced: dragStepEditor with the program's ray caster and lights in place of
//    the bench's materials services (which cast no ray and light nothing), and Gold made a sharp
//    mirror (ray-traced reflectivity 0.5 on one ray), so that the swatch's ball is lit and its
//    reflections traced as in the program; the rays cast per step counted.
//  - dragStepGlassMirror: dragStepEditorTraced with Gold made glass that also mirrors
//    (transparency 0.237 at index 1.52, fuzzy 7.7 on 4 rays; ray-traced reflectivity 0.333,
//    blurry 5.5 on 16 rays): the swatch's ray tree is what the step costs beyond
//    dragStepEditorTraced.
//
// Each step renders the swatch's thumbnail again, as a draft while the slider moves (one ray for
// each blur, one bounce; the drag's end renders it in full), the editor having drawn it once
// before the steps as the program shows it before the user drags; and the fixture is torn down
// before the program's statics go (bench/program_fixture.h).
//
//   taskset -c 7 build/dev/bench/bench_material_editor --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "app/materials_ui/orvik_material_channel_kinds.h"
#include "app/panels/orvik_3d_panel.h"
#include "app/panels/orvik_material_panel.h"
#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view.h"
#include "bench/program_fixture.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/built_in_scene.h"
#include "profiles/profile_library.h"
#include "document/scene_manager_services.h"
#include "document/swatch_style.h"
#include "managers/orvik_material_manager.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_x.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_input.h"
#include "resources/product_resources.h"
#include "tests/support/counting_material_rays.h"
#include "toolkit/controls/vq_gl_window.h"
#include "toolkit/controls/vq_slider.h"

namespace {

constexpr int kPreviewWidth = 640, kPreviewHeight = 560;
// The specular row and its brightness slider's values a drag moves between.
constexpr int kSpecularRow = 1;
constexpr double kDragLow = 30.0, kDragHigh = 60.0;

// What the swatch thumbnails need of the program: the scene manager whose renderer draws them
// and the built-in scene the preview ball and its backdrop come from.
class ThumbnailServices : public SceneManagerServices {
  public:
    OrvikSceneManager* sceneManager() override { return manager; }
    const BuiltInScene* builtInScene() override { return builtIns; }
    OrvikSceneManager* manager = nullptr;
    const BuiltInScene* builtIns = nullptr;
};

struct MaterialEditorBench : benchfixture::TitleSceneBench {
    MaterialEditorBench() : TitleSceneBench(OrvikSceneView::kMainCameraName) {
        if (!whyNot.empty()) return;
        previousResources = platform::Resources::install(&productResources());
        if (builtIns.initResources() != 0) {
            whyNot = "the built-in scene could not be read";
            return;
        }
        installedLibrary.emplace(builtIns);
        thumbnailServices.manager = scenes.get();
        thumbnailServices.builtIns = &builtIns;
        installedThumbnails.emplace(thumbnailServices);
        preview = std::make_unique<Orvik3DPanel>(top.get(), "Orvik3DPanel", *scenes, nullptr);
        preview->setRect(vqRect(0, 0, kPreviewWidth, kPreviewHeight));
        preview->show();
        editor = std::make_unique<OrvikMaterialPanel>(
            vqRect(0, 0, OrvikMaterialPanel::kDefaultWidth, OrvikMaterialPanel::kDefaultHeight),
            top.get(), OrvikMaterialPanel::Managers{*scenes, materials.get()});
        editor->show();
        auto* gold = dynamic_cast<MaterialX*>(
            scenes->getDocumentScene()->findMember(kMemberTypeMaterial, "Gold"));
        if (!gold) {
            whyNot = "the title has no Gold material";
            return;
        }
        editor->resetForNewScene();
        OrvikMaterialStyle* swatch = materials->addSwatchForMaterial(*gold);
        editor->setEditedSwatch(swatch);
        if (editor->editedMaterial() != gold) {
            whyNot = "the editor does not edit Gold";
            return;
        }
        // Everything shown paints once, as in the program before the user drags: an edit renders
        // again only a thumbnail the swatch already has, so without this the steps would render
        // none.
        platform::test::pumpUntilIdle();
        if (swatch->getThumbnail(-1, -1, nullptr) == nullptr)
            whyNot = "the editor's swatch shows no thumbnail";
    }
    ~MaterialEditorBench() {
        editor.reset();
        preview.reset();
        // The swatches name the document's members; the document's image cache holds textures of
        // the built-in scene's pictures, and tells their owners as it lets go: the swatches go
        // before the document, the document before the built-in scene.
        materials.reset();
        closeDocument();
        installedThumbnails.reset();
        installedLibrary.reset();
        platform::Resources::install(previousResources);
    }

    vqSlider& brightness() {
        auto* row = dynamic_cast<OrvikMaterialChannelDoubleSlider*>(editor->getRow(kSpecularRow));
        return *row->secondSlider();
    }
    // One report of the slider in the phase, as the slider makes it while dragged.
    void dragTo(double value, vqChangePhase phase) {
        vqSlider& slider = brightness();
        slider.setValueRaw(value);
        vqControlChange change;
        change.value = value;
        change.phase = phase;
        slider.notifyParent(change);
        scenes->changes().deliver();
    }
    void paintViews() {
        vqEvent paint;
        preview->getViewHolder()->draw(paint);
        for (int i = 0; i < Orvik3DPanel::kViewCount; ++i) preview->getView(i)->draw(paint);
    }
    // The panel lays its views out again at its size; then, when asked, each view shrinks to a
    // pixel.
    void sizeViews(bool onePixel) {
        preview->setRect(vqRect(0, 0, kPreviewWidth, kPreviewHeight + 1));
        preview->setRect(vqRect(0, 0, kPreviewWidth, kPreviewHeight));
        if (!onePixel) return;
        for (int i = 0; i < Orvik3DPanel::kViewCount; ++i)
            preview->getView(i)->setRect(vqRect(0, 0, 1, 1));
    }

    const platform::ResourceTables* previousResources = nullptr;
    BuiltInScene builtIns;
    std::optional<ScopedService<ProfileLibrary>> installedLibrary;
    ThumbnailServices thumbnailServices;
    std::optional<ScopedService<SceneManagerServices>> installedThumbnails;
    std::unique_ptr<OrvikMaterialManager> materials = std::make_unique<OrvikMaterialManager>();
    std::unique_ptr<Orvik3DPanel> preview;
    std::unique_ptr<OrvikMaterialPanel> editor;
};

MaterialEditorBench& editorBench() {
    return benchfixture::programFixture<MaterialEditorBench>();
}

// A drag begun, its steps timed (each with the views drawn when asked), then ended.
void dragSteps(benchmark::State& state, bool drawViews, bool onePixel) {
    MaterialEditorBench& bench = editorBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    bench.sizeViews(onePixel);
    // The title's geometry built before the steps.
    bench.paintViews();
    bench.dragTo(kDragLow, vqChangePhase::begins);
    bool high = true;
    for (auto _ : state) {
        bench.dragTo(high ? kDragHigh : kDragLow, vqChangePhase::continues);
        if (drawViews) bench.paintViews();
        high = !high;
    }
    bench.dragTo(kDragLow, vqChangePhase::ends);
}

void dragStepOurSide(benchmark::State& state) {
    dragSteps(state, true, true);
}
BENCHMARK(dragStepOurSide)->Unit(benchmark::kMillisecond)->UseRealTime();

void viewsOurSide(benchmark::State& state) {
    MaterialEditorBench& bench = editorBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    bench.sizeViews(true);
    bench.paintViews();
    for (auto _ : state) bench.paintViews();
}
BENCHMARK(viewsOurSide)->Unit(benchmark::kMillisecond)->UseRealTime();

void dragStepEditor(benchmark::State& state) {
    dragSteps(state, false, true);
}
BENCHMARK(dragStepEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

void dragStepFrame(benchmark::State& state) {
    dragSteps(state, true, false);
}
BENCHMARK(dragStepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A material's transparency and reflectivity channels, kept to be put back.
struct SeenThroughAndMirrored {
    double amount, refraction, spread, mirrorAmount, raytrace, blur;
    int rays, mirrorRays;

    static SeenThroughAndMirrored of(const MaterialX& m) {
        const MaterialChannelTransparency& see = *m.transparencyChannel();
        const MaterialChannelReflectivity& mirror = *m.reflectivityChannel();
        return {see.getAmount(),    see.getRefraction(),       see.getSpread(),
                mirror.getAmount(), mirror.getRaytraceAmount(), mirror.getSpread(),
                see.getNumRays(),   mirror.getNumRays()};
    }
    void applyTo(MaterialX& m) const {
        MaterialChannelTransparency& see = *m.transparencyChannel();
        see.setAmount(amount);
        see.setRefraction(refraction);
        see.setSpread(spread);
        see.setNumRays(rays);
        MaterialChannelReflectivity& mirror = *m.reflectivityChannel();
        mirror.setAmount(mirrorAmount);
        mirror.setRaytraceAmount(raytrace);
        mirror.setSpread(blur);
        mirror.setNumRays(mirrorRays);
    }
};

// The program's ray caster, counting, over the document's image cache like the services it
// stands in for: a texture dropped while it is installed leaves the cache with its slot.
class CountingDocumentRays : public CountingMaterialRays {
  public:
    explicit CountingDocumentRays(ImageCache* cache) : cache_(cache) {}
    ImageCache* imageCache() override { return cache_; }

  private:
    ImageCache* cache_;
};

// The editor's steps with the program's ray caster and lights, the rays they cast counted.
void tracedDragSteps(benchmark::State& state) {
    CountingDocumentRays counting(&editorBench().scenes->getImageCache());
    {
        ScopedService<MaterialServices> installed(counting);
        dragSteps(state, false, true);
    }
    state.counters["rays"] = benchmark::Counter(double(counting.rays.load()),
                                                benchmark::Counter::kAvgIterations);
}

void dragStepEditorTraced(benchmark::State& state) {
    MaterialEditorBench& bench = editorBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    MaterialX& gold = *bench.editor->editedMaterial();
    const SeenThroughAndMirrored before = SeenThroughAndMirrored::of(gold);
    if (gold.reflectivityChannel()->getLayerCount() == 0) gold.reflectivityChannel()->addLayer();
    SeenThroughAndMirrored mirror = before;
    mirror.raytrace = 0.5;
    mirror.blur = 0.0;
    mirror.mirrorRays = 1;
    mirror.applyTo(gold);
    tracedDragSteps(state);
    before.applyTo(gold);
}
BENCHMARK(dragStepEditorTraced)->Unit(benchmark::kMillisecond)->UseRealTime();

void dragStepGlassMirror(benchmark::State& state) {
    MaterialEditorBench& bench = editorBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    MaterialX& gold = *bench.editor->editedMaterial();
    const SeenThroughAndMirrored before = SeenThroughAndMirrored::of(gold);
    const bool seenThrough = gold.transparencyChannel()->isActive();
    gold.transparencyChannel()->setActive(true);
    if (gold.reflectivityChannel()->getLayerCount() == 0) gold.reflectivityChannel()->addLayer();
    SeenThroughAndMirrored{0.237, 1.52, 7.7, 0.123, 0.333, 5.5, 4, 16}.applyTo(gold);
    tracedDragSteps(state);
    before.applyTo(gold);
    gold.transparencyChannel()->setActive(seenThrough);
}
BENCHMARK(dragStepGlassMirror)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TOLBRENT_BENCHMARK_MAIN()
