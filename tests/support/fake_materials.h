#pragma once
// A stand-in for the program's materials while the material class is built elsewhere: a scene
// member of type 8 with a style, a texture size, a blend-pass answer, attribute needs and a movie
// flag, and the material services that answer for it. Tests install the services for their
// lifetime (ScopedFakeMaterials) and register the class with the scene's member factory.

#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene_member.h"
#include "core/scene_x.h"
#include "materials/material_stack_services.h"

class FakeMaterial : public SceneMember {
  public:
    FakeMaterial(Scene* scene, const char* name) : SceneMember(scene, kMemberTypeMaterial, name) {
        registerOncePerClass(this, &FakeMaterial::registerKeywords);
    }
    FakeMaterial(Scene* target, const FakeMaterial& source, int copyMode)
        : SceneMember(target, source, copyMode) {
        registerOncePerClass(this, &FakeMaterial::registerKeywords);
        copySettingsFrom(source);
    }

    void copySettingsFrom(const FakeMaterial& source) {
        style = source.style;
        shine = source.shine;
        width = source.width;
        height = source.height;
        blendPass = source.blendPass;
        attributes = source.attributes;
        movie = source.movie;
    }

    int writeCommands(CommandIO& io) override { return writeFields(io, *this); }
    CommandTable* getCommandTable() override { return classCommandTable<FakeMaterial>(); }
    const char* getClassName() override { return "FakeMaterial"; }

    int32_t style = 0;
    double shine = 0.0;
    int32_t width = 0;
    int32_t height = 0;
    bool blendPass = false;
    uint32_t attributes = 0;
    bool movie = false;

  private:
    void registerKeywords() {
        registerCommands();
        registerField<&FakeMaterial::style>(this, "style");
        registerField<&FakeMaterial::shine>(this, "shine", kShortest);
        registerCommand(this, "end", &readBlockEnd);
    }
};

class FakeMaterialServices : public MaterialStackServices {
  public:
    int materialStyle(SceneMember& m) override { return fake(m) ? fake(m)->style : -1; }
    void setMaterialStyle(SceneMember& m, int style) override {
        if (FakeMaterial* f = fake(m)) f->style = style;
    }
    void copySettings(SceneMember& target, SceneMember& source) override {
        ++settingsCopies;
        if (fake(target) && fake(source)) fake(target)->copySettingsFrom(*fake(source));
    }
    SceneMember* copyIntoScene(Scene& target, SceneMember& source, int copyMode) override {
        FakeMaterial* f = fake(source);
        return f ? new FakeMaterial(&target, *f, copyMode) : nullptr;
    }
    void raiseToTextureSize(SceneMember& m, int channel, int& width, int& height) override {
        lastChannel = channel;
        if (FakeMaterial* f = fake(m)) {
            if (f->width > width) width = f->width;
            if (f->height > height) height = f->height;
        }
    }
    bool needsBlendPass(SceneMember& m, int, uint8_t*) override {
        return fake(m) && fake(m)->blendPass;
    }
    void requiredAttributes(SceneMember& m, AttributeRequest& request) override {
        if (FakeMaterial* f = fake(m)) request.attributeBits |= f->attributes;
    }
    bool hasMovie(SceneMember& m) override { return fake(m) && fake(m)->movie; }
    void collectMovies(SceneMember& m, PtrArray<SceneMember*>& out) override {
        if (hasMovie(m)) out.append(&m);
    }

    int settingsCopies = 0;
    int lastChannel = -2;

  private:
    static FakeMaterial* fake(SceneMember& m) { return dynamic_cast<FakeMaterial*>(&m); }
};

// Installs fake material services for its lifetime (in place of MaterialX's, which a test may
// have installed) and registers "FakeMaterial" with the member factory.
class ScopedFakeMaterials {
  public:
    ScopedFakeMaterials() : installed_(services) {
        registerMemberClass("FakeMaterial", [](SceneX& scene, const char*) -> SceneMember* {
            return new FakeMaterial(&scene, nullptr);
        });
    }
    ScopedFakeMaterials(const ScopedFakeMaterials&) = delete;
    ScopedFakeMaterials& operator=(const ScopedFakeMaterials&) = delete;

    FakeMaterialServices services;

  private:
    ScopedService<MaterialStackServices> installed_;
};
