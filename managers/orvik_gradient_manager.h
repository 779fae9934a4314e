#pragma once
// OrvikGradientManager: the gradient editor's companion. Through it the editor loads and saves
// its gradient presets (one ".vgr" file per preset in its preset folder of the library folder,
// plus "Gradient List.idx", the names in the editor's order, one a line), reads and writes the
// edited GradientUnit as a block under a version line, and reports the progress of its preview
// (a progress function that may ask to stop; the first stop is kept with its code).
//
// A preset file is what the preset record (OrvikPresetStyle holding a Gradient) writes: its
// "Name", its thumbnail in binary form, and the gradient's block. The manager never owns the
// unit it edits. UI thread only.

#include <functional>
#include <vector>

#include "core/command_enabler.h"

class AFile;
class GradientUnit;
class OrvikPresetStyle;

class OrvikGradientManager : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "OrvikGradientManager";
    // The preset folder the gradient editor lists, in the library folder.
    static constexpr const char* kPresetFolder = "Tolbrent Gradients";
    static constexpr const char* kPresetExtension = ".vgr";
    static constexpr const char* kIndexFileName = "Gradient List.idx";
    // The version banner of the manager's own block.
    static constexpr const char* kVersionBanner = "Ombrivane Version 1.0";
    // A name and its extension fit this many bytes.
    static constexpr int kMaxFileName = 255;
    // A preset's name while its file has not named it.
    static constexpr const char* kNotLoadedName = "__notloaded";

    static constexpr const char* kPresetSaveError =
        "\rError while saving preset. Try a different name.";
    static constexpr const char* kIndexSaveError = "\rError while saving index file.";
    static constexpr const char* kVersionError =
        "\rFile version error. This file may have been created with a newer version of the "
        "software.";

    // Asked with the rows done and the total; true asks to stop, with a code in *code.
    using ProgressFunction = std::function<bool(int done, int total, int* code)>;

    OrvikGradientManager();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<OrvikGradientManager>(); }
    const char* getClassName() override { return kClassName; }

    // The edited unit (not owned).
    GradientUnit* gradientUnit() const { return gradientUnit_; }
    void setGradientUnit(GradientUnit* unit) { gradientUnit_ = unit; }
    void setProgressFunction(ProgressFunction progress) { progress_ = std::move(progress); }
    bool isCancelled() const { return cancelled_; }
    int cancelCode() const { return cancelCode_; }

    // False without a progress function; true once it has asked to stop (its code kept);
    // otherwise its answer.
    bool reportProgress(int done, int total, int* code);

    // The effect of the edited unit over a width x height source picture, written to the
    // destination: the target mask, the gradient layer sampled over it (one centre sample per
    // pixel in drafts, corners with refinement otherwise) and the composite (onto the source, or
    // alone). Pictures are float RGBA rows stored from the last row up, each followed by its pad
    // of pixels. Only x is scaled by sampleScale; keepDirection keeps the Linear and MirrorWrap
    // ramps from being turned round. Progress is reported before the work and per row; a stop
    // leaves the picture partly drawn and returns the stop's code. Otherwise 0, or the target
    // builder's error. Without a unit, pictures or a size nothing is drawn.
    int renderPreview(const float* source, int sourcePad, float* destination, int destinationPad,
                      int width, int height, double sampleScale, bool draft, bool keepDirection);

    // The preset file of the name in the folder read into the record. 0; -1 when the file cannot
    // be opened or names no preset; otherwise the first failing command's code.
    int loadPreset(const char* folder, const char* name, OrvikPresetStyle* preset);
    // The record written as the preset file of the name (when there is a record and a name),
    // then, with writeIndex, the index of the presets' names. 0, or the failing step's code (-1)
    // after its message; a name too long for a file name is refused with the preset message.
    int savePreset(const char* folder, const char* name, CommandEnabler* record, bool writeIndex,
                   const std::vector<OrvikPresetStyle*>* presets);
    // The object's own keyword lines added to a file the caller holds open (and keeps).
    static int writeObjectToFile(CommandEnabler* object, AFile* file);

  private:
    void registerCommands();
    static int readVersion(CommandIO& io, OrvikGradientManager& manager);
    static int readBegin(CommandIO& io, OrvikGradientManager& manager);
    static int writeIndex(const char* folder, const std::vector<OrvikPresetStyle*>& presets);
    struct PreviewPictures;
    bool showPreviewTarget(const PreviewPictures& pictures, int* code);
    bool compositePreview(const PreviewPictures& pictures, const double box[4], int* code);

    GradientUnit* gradientUnit_ = nullptr;
    ProgressFunction progress_;
    bool cancelled_ = false;
    int cancelCode_ = 0;
};
