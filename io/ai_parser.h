#pragma once
// AIParser: reads the vector paths of an Illustrator artwork file in its PostScript form (the
// text that begins "%!PS-Adobe", or the same text kept in the private data of a file saved in PDF
// form, read through AIPDFContainer) into outline profiles, one ProfileI per painted path, group or
// compound path, per layer, or one for the whole file, with a result record per profile naming
// the object and the fill and stroke colours set for it.
//
// The reader is a line interpreter. Nothing before "%%EndSetup" is interpreted; after it each
// line is either one of a few Illustrator comments (layers, crop marks, the page trailer) or a
// line of operands followed by a one- or two-letter operator (path segments, paint, groups,
// compound paths, colours, layer attributes). Every other line is skipped without a message, and
// coordinates are taken as they stand (no transformation, no flipping).
//
// The parser makes the profiles in the target scene but does not keep them: the caller walks the
// result list (getPaths), names the objects and builds what it needs, and keeps or deletes the
// profiles. The records and the palette belong to the parser. Profiles the parser drops on its
// own (unpainted paths, groups from which nothing was kept) are deleted at once.
//
// Calling order: construct, setPath, importFile, then getPaths (getErrorCode on failure); one
// import per parser. The input is read through a fixed window, never whole; a line holds at most
// kMaxLineLength bytes (a longer line continues as the next one).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/a_path.h"

class AFile;
class AIPDFContainer;
class CompositeCurve2;
class Curve2;
class ProfileI;
class Scene;

// An RGBA colour of the artwork, each component 0 to 1.
struct AIColor {
    float red = 0.9f;
    float green = 0.9f;
    float blue = 0.9f;
    float alpha = 1.0f;

    bool operator==(const AIColor&) const = default;
};

// One result: the profile made and what the file said about the object it came from.
struct AIProfileRecord {
    static constexpr int kNameSize = 256;

    ProfileI* profile = nullptr;
    char name[kNameSize] = {};
    // 0 when a fill (stroke) colour was set since the previous profile was finished; the colour
    // is meaningful only then.
    uint8_t fillUnchanged = 1;
    AIColor fillColor;
    uint8_t strokeUnchanged = 1;
    AIColor strokeColor;
};

// One distinct colour of the import; the importer keeps its material in userData.
struct AIColorRecord {
    char name[AIProfileRecord::kNameSize] = {};
    AIColor color;
    void* userData = nullptr;
};

class AIParser {
  public:
    // Results of importFile (getErrorCode).
    enum Status : int32_t { kOK = 0, kCannotOpen = 1, kNotArtwork = 2 };
    // Paint kinds passed between the operations; the object kinds for naming extend them.
    enum PaintKind : int { kFilledAndStroked = 0, kFilled = 1, kStrokedOrUnpainted = 2 };
    enum ObjectKind : int { kGroup = 3, kCompound = 4 };

    static constexpr int kWindowSize = 20480;
    static constexpr int kRefillThreshold = 256;
    static constexpr int kMaxLineLength = 259;
    static constexpr int kMaxOperands = 200;

    using RecordList = std::vector<std::unique_ptr<AIProfileRecord>>;
    using Palette = std::vector<std::unique_ptr<AIColorRecord>>;

    explicit AIParser(Scene* targetScene);
    virtual ~AIParser();
    AIParser(const AIParser&) = delete;
    AIParser& operator=(const AIParser&) = delete;

    // Reads the artwork file. layerMode: one profile per visible named layer; layerName (with
    // singleProfileMode off) reads that layer only, in layer mode; singleProfileMode: every kept
    // path goes into one profile; ignoreGroups: plain groups are not looked at. False with status
    // kCannotOpen or kNotArtwork (the PostScript header or "%%EndSetup" is missing, a PDF-form
    // container does not read, or its text unpacks beyond its limit: then nothing is kept).
    virtual bool importFile(bool layerMode, const char* layerName, bool singleProfileMode,
                            bool ignoreGroups);
    // Takes the artwork path (closing a file opened for an earlier one); layer mode is cleared and
    // the profiles made will name their layer.
    virtual void setPath(const char* path);
    // Frees the result records (the profiles stay with the caller).
    virtual void clearPaths();
    virtual const RecordList& getPaths() const { return records_; }
    virtual int32_t getErrorCode() const { return statusCode_; }
    // Always 0.
    virtual int32_t getErrorDetail() const { return statusDetail_; }
    // The container of a file in PDF form once importFile has met one (its error() names why
    // such a file failed), else null.
    const AIPDFContainer* pdfContainer() const { return pdf_.get(); }

    // ---- the palette: one record per distinct colour, in the order first met
    // The record whose four components are exactly equal, or null.
    AIColorRecord* findColor(const AIColor& color);
    AIColorRecord* addColor(const char* name, const AIColor& color, void* userData);
    // The record findColor finds, or a new one named "AIColor <count + 1>".
    AIColorRecord* registerColor(const AIColor& color);
    const Palette& getPalette() const { return palette_; }

  protected:
    // Names and completes the current profile at the end of an object (or of a layer).
    virtual void finishObject(int objectKind, bool atLayerEnd);
    // Every field of the import state back to its default (the name counters excepted).
    virtual void reset();
    // Finishes any current profile, then starts a new profile and its record.
    virtual void beginProfile();
    // Completes the current profile: its record's colours, its paint kind, snapped ends.
    virtual void finishProfile(int paintKind);

    // ---- input
    virtual bool openFile();
    virtual void allocateBuffer();
    virtual bool parseFile();
    // For a file that begins "%PDF-1.": finds the private data streams; from then on fillBuffer
    // reads their joined text. False when the container does not read.
    virtual bool readPDFContainer();
    // Moves the unread bytes to the front of the window and reads more behind them; true when
    // bytes were added.
    virtual bool fillBuffer();
    // Refills when fewer than kRefillThreshold valid bytes lie ahead; true while bytes remain.
    virtual bool hasMoreInput();
    // Moves the position just past the next occurrence of the text in the window: its index, or
    // -1 (the position then stays before a partial match at the window's end).
    virtual int skipPast(const char* text);
    // The next line into a buffer of kMaxLineLength + 1 bytes; then hasMoreInput.
    virtual bool readLine(char* line);

    // ---- lines; both give the line's code
    virtual int parseComment(const char* line);
    virtual int parseOperator(const char* line);

    // ---- paths
    virtual void readPoint(int xOperand, int yOperand, bool fromLineto);
    virtual void addCurrentPoint(bool forCurve);
    virtual void endPath();
    virtual void readControlPoint(int xOperand, int yOperand);
    virtual void curveToVariantA();
    virtual void curveToVariantB();
    virtual void lineTo();
    virtual void curveTo();
    virtual void beginShape();
    virtual void closeShape(bool keep);
    virtual void finishShape(bool keep);
    virtual void addCurve();

    // ---- names and colours
    // Decodes a PostScript string body in place (octal and plain escapes; quotes become '\'').
    virtual void parseName(char* text);
    virtual AIColor readGray();
    virtual AIColor readCMYK();
    virtual AIColor readRGB();

  private:
    struct Operands;

    void storeOptions(bool layerMode, bool singleProfileMode, bool ignoreGroups);
    void setNameCounters();
    void beginGroup(bool compound);
    void endGroup(int objectKind);
    void paint(bool keep, int objectKind, int markFilled);
    void markPainted(int markFilled);
    void setFill(const AIColor& color);
    void setStroke(const AIColor& color);
    void readLayerName(const char* line);
    int layerPaintKind() const;
    int paintKindForNewProfile() const;
    void chooseObjectName(int objectKind, char* name);
    void appendOperandPoint(int xOperand, int yOperand);
    Curve2* currentCurve();
    void dropRecordOf(ProfileI* profile);
    void discardShape();
    bool readNumber(int operand, float& value) const;
    bool operandIs(int operand, const char* text) const;
    // The profiles of the import leave the scene and the results (an import that failed late).
    void discardResults();

    Scene* scene_;
    APath path_;
    std::unique_ptr<AFile> file_;

    // Options.
    bool layerMode_ = false;
    bool singleProfileMode_ = false;
    bool setProfileLayer_ = false;
    bool ignoreGroups_ = false;
    bool layerFilterSet_ = false;
    std::string layerFilter_;

    // Groups, layers and paint.
    int32_t groupDepth_ = 0;
    int32_t keptInGroup_ = 0;
    bool groupFilledAndStroked_ = false, groupFilled_ = false;
    bool fileFilledAndStroked_ = false, fileFilled_ = false;
    bool layerFilledAndStroked_ = false, layerFilled_ = false;
    bool ignorePath_ = false;
    bool layerNamed_ = false;
    bool unnamedAtMoveto_ = false;
    bool skipLayer_ = false;
    bool clipGroup_ = false;
    bool inCrops_ = false;
    std::string currentLayerName_;

    int32_t statusCode_ = kOK;
    int32_t statusDetail_ = 0;

    // The input window: kWindowSize bytes and a terminating zero.
    std::vector<char> window_;
    int64_t windowOffset_ = 0;
    int position_ = -1;  // -1: nothing read yet
    int validBytes_ = 0;
    bool endOfInput_ = false;
    // Input of a file in PDF form: the window is fed from its streams instead of the file.
    std::unique_ptr<AIPDFContainer> pdf_;

    std::unique_ptr<Operands> operands_;

    // The path being built, owned until it is painted.
    std::unique_ptr<CompositeCurve2> shape_;
    int32_t curvesInShape_ = 0;
    int32_t currentCurveIndex_ = -1;
    int32_t lastCurveIndex_ = -1;
    bool currentPointPending_ = false;
    bool linetoSeen_ = false;
    float currentX_ = 0.0f, currentY_ = 0.0f;

    ProfileI* currentProfile_ = nullptr;
    AIProfileRecord* currentRecord_ = nullptr;
    RecordList records_;
    // "Illustrator Input ", "Illustrator Object ", "Illustrator Group ", "Illustrator Unknown ".
    int32_t inputCounter_ = 1, objectCounter_ = 1, groupCounter_ = 1, unknownCounter_ = 1;

    bool fillColorSet_ = false;
    AIColor fillColor_;
    bool strokeColorSet_ = false;
    AIColor strokeColor_;
    Palette palette_;
};
