#include "io/ai_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/a_file.h"
#include "core/c_locale_numbers.h"
#include "core/scene.h"
#include "core/scene_member.h"
#include "io/ai_pdf_container.h"
#include "profiles/composite_curve2.h"
#include "profiles/curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"

namespace {

// Line codes: what a line was taken for.
enum LineCode : int {
    kNote = 0,
    kLayerBegin = 1,
    kLayerEnd = 2,
    kPageEnd = 3,
    kCurve = 4,
    kLine = 5,
    kMove = 6,
    kCloseStroke = 7,
    kStroke = 8,
    kFill = 9,
    kCloseFill = 10,
    kFillStroke = 11,
    kCloseFillStroke = 12,
    kCurveV = 13,
    kCurveY = 14,
    kCloseNoPaint = 15,
    kNoPaint = 16,
    kGroupBegin = 17,
    kGroupEnd = 18,
    kCompoundBegin = 19,
    kCompoundEnd = 20,
    kCropsBegin = 21,
    kCropsEnd = 22,
    kGrayFill = 23,
    kGrayStroke = 24,
    kCMYKFill = 25,
    kCMYKStroke = 26,
    kRGBFill = 27,
    kRGBStroke = 28,
    kOther = 29,
};

// The operators that mean something to the reader. The line code of "N" and "n" depends on the
// state, so they have codes of their own here; the rest of the table's operators map to 29.
enum OperatorId : int {
    kOpNone,
    kOpMove,
    kOpLine,
    kOpCurve,
    kOpCurveV,
    kOpCurveY,
    kOpFill,
    kOpCloseFill,
    kOpFillStroke,
    kOpCloseFillStroke,
    kOpStroke,
    kOpCloseStroke,
    kOpNoPaint,
    kOpCloseNoPaint,
    kOpDiscard,
    kOpClipBegin,
    kOpClipEnd,
    kOpGroupBegin,
    kOpGroupEnd,
    kOpCompoundBegin,
    kOpCompoundEnd,
    kOpGrayFill,
    kOpGrayStroke,
    kOpCMYKFill,
    kOpCMYKStroke,
    kOpRGBFill,
    kOpRGBStroke,
    kOpLayerAttributes,
    kOpLayerName,
};

struct OperatorEntry {
    const char* text;
    OperatorId id;
};

constexpr OperatorEntry kOperators[] = {
    {"m", kOpMove},          {"L", kOpLine},
    {"l", kOpLine},          {"C", kOpCurve},
    {"c", kOpCurve},         {"V", kOpCurveV},
    {"v", kOpCurveV},        {"Y", kOpCurveY},
    {"y", kOpCurveY},        {"F", kOpFill},
    {"f", kOpCloseFill},     {"B", kOpFillStroke},
    {"b", kOpCloseFillStroke}, {"S", kOpStroke},
    {"s", kOpCloseStroke},   {"N", kOpNoPaint},
    {"n", kOpCloseNoPaint},  {"*", kOpDiscard},
    {"q", kOpClipBegin},     {"Q", kOpClipEnd},
    {"u", kOpGroupBegin},    {"U", kOpGroupEnd},
    {"*u", kOpCompoundBegin}, {"*U", kOpCompoundEnd},
    {"g", kOpGrayFill},      {"G", kOpGrayStroke},
    {"k", kOpCMYKFill},      {"x", kOpCMYKFill},
    {"K", kOpCMYKStroke},    {"X", kOpCMYKStroke},
    {"Xa", kOpRGBFill},      {"Xx", kOpRGBFill},
    {"XA", kOpRGBStroke},    {"XX", kOpRGBStroke},
    {"Lb", kOpLayerAttributes}, {"lb", kOpLayerAttributes},
    {"Ln", kOpLayerName},    {"ln", kOpLayerName},
};

OperatorId findOperator(const std::string& token) {
    if (token.empty() || token.size() > 2) return kOpNone;
    for (const OperatorEntry& entry : kOperators)
        if (token == entry.text) return entry.id;
    return kOpNone;
}

struct CommentEntry {
    const char* text;
    int code;
};

constexpr CommentEntry kComments[] = {
    {"%AI3_Note:", kNote},           {"%%Note:", kNote},
    {"%AI5_BeginLayer", kLayerBegin}, {"%AI5_EndLayer--", kLayerEnd},
    {"%%PageTrailer", kPageEnd},     {"%AI3_BeginCrops", kCropsBegin},
    {"%AI3_EndCrops", kCropsEnd},
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The paint kind as a profile stores it: 2 filled and stroked, 1 filled, 0 stroked or unpainted.
int storedPaintKind(int paintKind) { return 2 - paintKind; }

// Copies text into a name buffer of AIProfileRecord::kNameSize bytes, cut to fit.
void copyName(char* name, const char* text) {
    std::snprintf(name, AIProfileRecord::kNameSize, "%s", text);
}

// Whether a member of the scene is named the prefix followed by decimal digits.
bool holdsNumberedName(const Scene& scene, const std::string& prefix) {
    return scene.highestNumberedName(prefix.c_str()) > 0 || scene.isNameHeld((prefix + "0").c_str());
}

}  // namespace

// The tokens of the current line; the last one is the operator.
struct AIParser::Operands {
    std::vector<std::string> tokens;

    int operandCount() const { return tokens.empty() ? 0 : static_cast<int>(tokens.size()) - 1; }
    const std::string& op() const { return tokens.back(); }
};

AIParser::AIParser(Scene* targetScene) : scene_(targetScene), operands_(new Operands) {
    operands_->tokens.reserve(kMaxOperands);
    reset();
}

AIParser::~AIParser() = default;

// ------------------------------------------------------------------------ calling interface

void AIParser::setPath(const char* path) {
    file_.reset();
    path_ = path ? path : "";
    layerMode_ = false;
    setProfileLayer_ = true;
}

void AIParser::clearPaths() {
    records_.clear();
    currentRecord_ = nullptr;
}

bool AIParser::importFile(bool layerMode, const char* layerName, bool singleProfileMode,
                          bool ignoreGroups) {
    storeOptions(layerMode, singleProfileMode, ignoreGroups);
    setNameCounters();
    if (!singleProfileMode && layerName) {
        layerFilter_ = layerName;
        layerFilterSet_ = true;
        layerMode_ = true;
    }
    if (!openFile()) {
        statusCode_ = kCannotOpen;
        return false;
    }
    allocateBuffer();
    if (!parseFile()) {
        statusCode_ = kNotArtwork;
        return false;
    }
    // Text cut off at the unpacking limit is no artwork to keep any of.
    if (pdf_ && pdf_->error() == AIPDFContainer::Error::inflateLimit) {
        discardResults();
        statusCode_ = kNotArtwork;
        return false;
    }
    if (singleProfileMode_) finishObject(kFilledAndStroked, true);
    statusCode_ = kOK;
    return true;
}

void AIParser::storeOptions(bool layerMode, bool singleProfileMode, bool ignoreGroups) {
    layerMode_ = layerMode;
    singleProfileMode_ = singleProfileMode;
    ignoreGroups_ = ignoreGroups;
}

// Repeated imports into one scene continue the numbering of the names already there.
void AIParser::setNameCounters() {
    inputCounter_ = 1 + scene_->highestNumberedName("Illustrator Input ");
    objectCounter_ = 1 + scene_->highestNumberedName("Illustrator Object ");
    groupCounter_ = 1 + scene_->highestNumberedName("Illustrator Group ");
    unknownCounter_ = 1 + scene_->highestNumberedName("Illustrator Unknown ");
}

void AIParser::reset() {
    groupDepth_ = 0;
    keptInGroup_ = 0;
    groupFilledAndStroked_ = groupFilled_ = false;
    fileFilledAndStroked_ = fileFilled_ = false;
    layerFilledAndStroked_ = layerFilled_ = false;
    ignorePath_ = layerNamed_ = unnamedAtMoveto_ = false;
    skipLayer_ = clipGroup_ = inCrops_ = false;
    layerFilterSet_ = false;
    layerFilter_.clear();
    currentLayerName_.clear();
    statusCode_ = kOK;
    statusDetail_ = 0;
    shape_.reset();
    curvesInShape_ = 0;
    currentCurveIndex_ = lastCurveIndex_ = -1;
    currentPointPending_ = linetoSeen_ = false;
    currentX_ = currentY_ = 0.0f;
    currentProfile_ = nullptr;
    currentRecord_ = nullptr;
    fillColorSet_ = strokeColorSet_ = false;
    fillColor_ = AIColor{};
    strokeColor_ = AIColor{};
}

// ------------------------------------------------------------------------ palette

AIColorRecord* AIParser::findColor(const AIColor& color) {
    for (auto& record : palette_)
        if (record->color == color) return record.get();
    return nullptr;
}

AIColorRecord* AIParser::addColor(const char* name, const AIColor& color, void* userData) {
    auto record = std::make_unique<AIColorRecord>();
    copyName(record->name, name ? name : "");
    record->color = color;
    record->userData = userData;
    palette_.push_back(std::move(record));
    return palette_.back().get();
}

AIColorRecord* AIParser::registerColor(const AIColor& color) {
    if (AIColorRecord* found = findColor(color)) return found;
    char name[AIProfileRecord::kNameSize];
    std::snprintf(name, sizeof name, "AIColor %d", static_cast<int>(palette_.size()) + 1);
    return addColor(name, color, nullptr);
}

// ------------------------------------------------------------------------ input window

bool AIParser::openFile() {
    file_ = std::make_unique<AFile>(path_);
    endOfInput_ = false;
    return file_->openRead() == 0;
}

void AIParser::allocateBuffer() {
    window_.assign(kWindowSize + 1, '\0');
    windowOffset_ = 0;
    position_ = -1;
    validBytes_ = 0;
}

bool AIParser::fillBuffer() {
    if (endOfInput_ || window_.empty()) return false;
    // Keep the unread bytes: a line or a search text may continue across the refill.
    int start = std::max(position_, 0);
    int unread = validBytes_ - start;
    if (start > 0 && unread > 0) std::memmove(window_.data(), window_.data() + start, unread);
    windowOffset_ += start;
    validBytes_ = unread;
    position_ = 0;
    int added = 0;
    if (validBytes_ < kWindowSize) {
        char* space = window_.data() + validBytes_;
        added = pdf_ ? pdf_->read(space, kWindowSize - validBytes_)
                     : file_->read(space, kWindowSize - validBytes_);
        if (added <= 0) {
            added = 0;
            endOfInput_ = true;
        }
        validBytes_ += added;
    }
    window_[validBytes_] = '\0';
    return added > 0;
}

bool AIParser::hasMoreInput() {
    if (validBytes_ - position_ < kRefillThreshold) fillBuffer();
    return position_ < validBytes_;
}

int AIParser::skipPast(const char* text) {
    const int length = static_cast<int>(std::strlen(text));
    const int start = std::max(position_, 0);
    for (int i = start; i + length <= validBytes_; ++i) {
        if (std::memcmp(window_.data() + i, text, length) == 0) {
            position_ = i + length;
            return i;
        }
    }
    // Stay before a possible partial match so that the next refill can complete it.
    position_ = std::max(start, validBytes_ - length + 1);
    return -1;
}

bool AIParser::readLine(char* line) {
    // A refill here keeps a line whole across the window's end.
    auto byteAhead = [this]() { return position_ < validBytes_ || fillBuffer(); };
    while (byteAhead() && isLineEnd(window_[position_])) ++position_;
    int length = 0;
    while (length < kMaxLineLength && byteAhead() && !isLineEnd(window_[position_]))
        line[length++] = window_[position_++];
    line[length] = '\0';
    return hasMoreInput();
}

// ------------------------------------------------------------------------ the line loop

bool AIParser::parseFile() {
    fillBuffer();
    static constexpr char kHeader[] = "%!PS-Adobe";
    static constexpr char kPDFHeader[] = "%PDF-1.";
    auto startsWith = [this](const char* header, int length) {
        return validBytes_ >= length && std::memcmp(window_.data(), header, length) == 0;
    };
    if (startsWith(kPDFHeader, static_cast<int>(sizeof kPDFHeader) - 1)) {
        if (!readPDFContainer()) return false;
    } else if (!startsWith(kHeader, static_cast<int>(sizeof kHeader) - 1)) {
        return false;
    }
    while (skipPast("%%EndSetup") < 0)
        if (!fillBuffer()) return false;

    char line[kMaxLineLength + 1];
    bool more = true;
    while (more) {
        more = readLine(line);
        int code = parseComment(line);
        if (code == kOther) code = parseOperator(line);
        if (code == kPageEnd) break;
    }
    return true;
}

// The streams' text replaces the file's in the window; it is searched for "%%EndSetup" as the
// PostScript form is, with no header of its own required.
bool AIParser::readPDFContainer() {
    pdf_ = std::make_unique<AIPDFContainer>(*file_);
    if (!pdf_->open()) return false;
    windowOffset_ = 0;
    position_ = 0;
    validBytes_ = 0;
    endOfInput_ = false;
    return fillBuffer();
}

int AIParser::parseComment(const char* line) {
    int code = kOther;
    for (const CommentEntry& entry : kComments)
        if (std::strcmp(line, entry.text) == 0) code = entry.code;
    switch (code) {
        case kLayerBegin:
            if (layerMode_) finishProfile(layerPaintKind());
            layerFilledAndStroked_ = layerFilled_ = false;
            break;
        case kLayerEnd:
            if (layerMode_) {
                finishObject(layerPaintKind(), true);
            } else {
                // Groups left open close with their layer.
                while (groupDepth_ > 0) {
                    --groupDepth_;
                    finishObject(kGroup, false);
                }
            }
            skipLayer_ = false;
            break;
        case kCropsBegin: inCrops_ = true; break;
        case kCropsEnd: inCrops_ = false; break;
        default: break;
    }
    return code;
}

int AIParser::layerPaintKind() const {
    if ((groupDepth_ > 0 && groupFilledAndStroked_) || layerFilledAndStroked_)
        return kFilledAndStroked;
    if ((groupDepth_ > 0 && groupFilled_) || layerFilled_) return kFilled;
    return kStrokedOrUnpainted;
}

int AIParser::parseOperator(const char* line) {
    if (inCrops_) return kOther;
    std::vector<std::string>& tokens = operands_->tokens;
    tokens.clear();
    for (const char* p = line; *p;) {
        while (isBlank(*p)) ++p;
        const char* begin = p;
        while (*p && !isBlank(*p)) ++p;
        if (p > begin && static_cast<int>(tokens.size()) < kMaxOperands) tokens.emplace_back(begin, p);
    }
    const OperatorId id = tokens.empty() ? kOpNone : findOperator(operands_->op());

    // In a hidden or filtered-out layer only the layer and clip operators still count.
    if (skipLayer_ && id != kOpClipBegin && id != kOpClipEnd && id != kOpLayerAttributes &&
        id != kOpLayerName)
        return kOther;

    const bool keepUnpainted = unnamedAtMoveto_ || clipGroup_;
    switch (id) {
        case kOpMove:
            unnamedAtMoveto_ = !layerNamed_;
            readPoint(0, 1, false);
            return kMove;
        case kOpLine: lineTo(); return kLine;
        case kOpCurve: curveTo(); return kCurve;
        case kOpCurveV: curveToVariantB(); return kCurveV;
        case kOpCurveY: curveToVariantA(); return kCurveY;
        case kOpFill: paint(true, kFilled, kFilled); return kFill;
        case kOpCloseFill: paint(true, kFilled, kFilled); return kCloseFill;
        case kOpFillStroke: paint(true, kFilledAndStroked, kFilledAndStroked); return kFillStroke;
        case kOpCloseFillStroke:
            paint(true, kFilledAndStroked, kFilledAndStroked);
            return kCloseFillStroke;
        case kOpStroke: paint(true, kStrokedOrUnpainted, -1); return kStroke;
        case kOpCloseStroke: paint(true, kStrokedOrUnpainted, -1); return kCloseStroke;
        case kOpNoPaint:
            // Outside a named layer, and for clipping paths, an unpainted path still counts.
            if (keepUnpainted) {
                paint(true, kFilledAndStroked, kFilledAndStroked);
                return kFillStroke;
            }
            paint(false, kStrokedOrUnpainted, -1);
            return kNoPaint;
        case kOpCloseNoPaint:
            if (keepUnpainted) {
                paint(true, kFilledAndStroked, kFilledAndStroked);
                return kCloseFillStroke;
            }
            paint(false, kStrokedOrUnpainted, -1);
            return kCloseNoPaint;
        case kOpDiscard: paint(false, kStrokedOrUnpainted, -1); return kNoPaint;
        case kOpClipBegin: clipGroup_ = true; return kOther;
        case kOpClipEnd: clipGroup_ = false; return kOther;
        case kOpGroupBegin:
            if (!layerMode_ && !ignoreGroups_) beginGroup(false);
            return kGroupBegin;
        case kOpGroupEnd:
            if (!layerMode_ && !ignoreGroups_) endGroup(kGroup);
            return kGroupEnd;
        case kOpCompoundBegin:
            if (!layerMode_) beginGroup(true);
            return kCompoundBegin;
        case kOpCompoundEnd:
            if (!layerMode_) endGroup(kCompound);
            return kCompoundEnd;
        case kOpGrayFill: setFill(readGray()); return kGrayFill;
        case kOpGrayStroke: setStroke(readGray()); return kGrayStroke;
        case kOpCMYKFill: setFill(readCMYK()); return kCMYKFill;
        case kOpCMYKStroke: setStroke(readCMYK()); return kCMYKStroke;
        case kOpRGBFill: setFill(readRGB()); return kRGBFill;
        case kOpRGBStroke: setStroke(readRGB()); return kRGBStroke;
        case kOpLayerAttributes:
            skipLayer_ = operands_->operandCount() > 0 && operandIs(0, "0");
            return kOther;
        case kOpLayerName: readLayerName(line); return kOther;
        case kOpNone: break;
    }
    return kOther;
}

// The colour goes to the record of the profile finished next, and into the palette.
void AIParser::setFill(const AIColor& color) {
    fillColor_ = color;
    fillColorSet_ = true;
    registerColor(color);
}

void AIParser::setStroke(const AIColor& color) {
    strokeColor_ = color;
    strokeColorSet_ = true;
    registerColor(color);
}

// The path ends with a paint operator: kept into the current profile or dropped, then the object
// is finished; markFilled says which paint flags the object sets (-1 none).
void AIParser::paint(bool keep, int objectKind, int markFilled) {
    finishShape(keep);
    finishObject(objectKind, false);
    markPainted(markFilled);
}

void AIParser::markPainted(int markFilled) {
    if (markFilled == kFilled) {
        groupFilled_ = fileFilled_ = layerFilled_ = true;
    } else if (markFilled == kFilledAndStroked) {
        groupFilledAndStroked_ = fileFilledAndStroked_ = layerFilledAndStroked_ = true;
    }
}

void AIParser::beginGroup(bool /*compound*/) {
    if (++groupDepth_ != 1) return;
    keptInGroup_ = 0;
    groupFilledAndStroked_ = groupFilled_ = false;
    if (!singleProfileMode_) beginProfile();
}

void AIParser::endGroup(int objectKind) {
    // An end without its begin would leave the depth below zero and stop every later object from
    // being finished; it is passed over.
    if (groupDepth_ <= 0) return;
    --groupDepth_;
    finishObject(objectKind, false);
}

void AIParser::readLayerName(const char* line) {
    layerNamed_ = true;
    // "(<name>) Ln": the name lies between the opening parenthesis and the last closing one (an
    // escaped parenthesis inside the name comes before it).
    char name[kMaxLineLength + 1] = {};
    const char* close = std::strrchr(line, ')');
    if (line[0] == '(' && close) std::memcpy(name, line + 1, close - line - 1);
    parseName(name);
    if (layerMode_) currentLayerName_ = name;
    if (!skipLayer_) skipLayer_ = layerFilterSet_ && layerFilter_ != name;
    if (!layerMode_ || skipLayer_) return;
    if (!currentProfile_ && !singleProfileMode_) beginProfile();
    if (setProfileLayer_ && currentProfile_) currentProfile_->setLayer(currentLayerName_.c_str());
}

void AIParser::parseName(char* text) {
    char* out = text;
    for (const char* in = text; *in;) {
        char c = *in++;
        if (c == '\\' && *in) {
            if (isDecimalDigit(in[0]) && isDecimalDigit(in[1]) && isDecimalDigit(in[2])) {
                c = static_cast<char>(((in[0] - '0') * 64 + (in[1] - '0') * 8 + (in[2] - '0')) & 255);
                in += 3;
            } else {
                c = *in++;
            }
        } else if (c == '\\') {
            continue;  // a lone backslash at the end stands for nothing
        }
        *out++ = c == '"' ? '\'' : c;
    }
    *out = '\0';
}

// ------------------------------------------------------------------------ operands

// An operand read as the file's reader always did ("%f", a 32-bit float). A missing operand, text
// that is no number, or one beyond the float range leaves the value as it was: an infinite
// coordinate would poison every outline computation after it.
bool AIParser::readNumber(int operand, float& value) const {
    if (operand < 0 || operand >= operands_->operandCount()) return false;
    const char* text = operands_->tokens[operand].c_str();
    char* end = nullptr;
    float parsed = strtofInC(text, &end);
    if (end == text || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool AIParser::operandIs(int operand, const char* text) const {
    return operand >= 0 && operand < operands_->operandCount() && operands_->tokens[operand] == text;
}

// A colour operand that does not read counts as 0.
AIColor AIParser::readGray() {
    float gray = 0.0f;
    readNumber(0, gray);
    return {gray, gray, gray, 1.0f};
}

AIColor AIParser::readCMYK() {
    float c = 0.0f, m = 0.0f, y = 0.0f, k = 0.0f;
    readNumber(0, c);
    readNumber(1, m);
    readNumber(2, y);
    readNumber(3, k);
    return {1.0f - std::min(c + k, 1.0f), 1.0f - std::min(m + k, 1.0f),
            1.0f - std::min(y + k, 1.0f), 1.0f};
}

AIColor AIParser::readRGB() {
    // "c m y k r g b Xa" or "r g b Xa": red, green and blue are the last three operands.
    const int first = operands_->operandCount() == 3 ? 0 : 4;
    AIColor color{0.0f, 0.0f, 0.0f, 1.0f};
    readNumber(first, color.red);
    readNumber(first + 1, color.green);
    readNumber(first + 2, color.blue);
    return color;
}

// ------------------------------------------------------------------------ paths

void AIParser::readPoint(int xOperand, int yOperand, bool fromLineto) {
    if (fromLineto)
        linetoSeen_ = true;
    else
        currentPointPending_ = true;
    ignorePath_ = xOperand < operands_->operandCount() && operands_->tokens[xOperand][0] == '%';
    readNumber(xOperand, currentX_);
    readNumber(yOperand, currentY_);
}

Curve2* AIParser::currentCurve() {
    if (!shape_ || currentCurveIndex_ < 0) return nullptr;
    return shape_->getCurve(currentCurveIndex_);
}

void AIParser::addCurrentPoint(bool forCurve) {
    Curve2* curve = currentCurve();
    if (curve && ((forCurve && linetoSeen_) || currentPointPending_))
        curve->addPoint(currentX_, currentY_);
    currentPointPending_ = false;
}

void AIParser::appendOperandPoint(int xOperand, int yOperand) {
    float x = currentX_, y = currentY_;
    readNumber(xOperand, x);
    readNumber(yOperand, y);
    if (Curve2* curve = currentCurve()) curve->addPoint(x, y);
}

void AIParser::readControlPoint(int xOperand, int yOperand) { appendOperandPoint(xOperand, yOperand); }

void AIParser::endPath() {
    if (currentCurveIndex_ >= 0) lastCurveIndex_ = currentCurveIndex_;
    currentCurveIndex_ = -1;
}

void AIParser::addCurve() {
    if (!shape_) return;
    currentCurveIndex_ = shape_->appendCurve(Curve2(Curve2::Linear));
    ++curvesInShape_;
}

void AIParser::beginShape() {
    if (!currentProfile_) beginProfile();
    if (!shape_) {
        shape_ = std::make_unique<CompositeCurve2>();
        curvesInShape_ = 0;
        currentCurveIndex_ = lastCurveIndex_ = -1;
    }
}

// Consecutive line segments extend one Linear curve.
void AIParser::lineTo() {
    if (ignorePath_) return;
    beginShape();
    Curve2* curve = currentCurve();
    if (curve && !curve->isLinear()) endPath();
    if (!currentCurve()) addCurve();
    addCurrentPoint(false);
    appendOperandPoint(0, 1);
    readPoint(0, 1, true);
}

// Each Bezier segment is a curve of its own: start, two controls, end.
void AIParser::curveTo() {
    if (ignorePath_) return;
    beginShape();
    if (currentCurve()) endPath();
    addCurve();
    currentCurve()->setType(Curve2::Bezier);
    addCurrentPoint(true);
    readControlPoint(0, 1);
    readControlPoint(2, 3);
    appendOperandPoint(4, 5);
    readPoint(4, 5, false);
    endPath();
}

// "v" and "y" give a quadratic segment (start, one control, end); the outline's consumer raises it
// to a cubic.
void AIParser::curveToVariantA() {
    if (ignorePath_) return;
    beginShape();
    if (currentCurve()) endPath();
    addCurve();
    currentCurve()->setType(Curve2::Bezier);
    addCurrentPoint(true);
    readControlPoint(0, 1);
    appendOperandPoint(2, 3);
    readPoint(2, 3, false);
    endPath();
}

void AIParser::curveToVariantB() { curveToVariantA(); }

// The closing operators add no closing segment: whether the outline is closed follows from its
// end points.
void AIParser::closeShape(bool keep) { finishShape(keep); }

void AIParser::finishShape(bool keep) {
    if (!shape_) return;
    shape_->updateConnections();
    shape_->tidyCurves();
    if (keep) {
        if (currentProfile_) {
            currentProfile_->getOutline()->appendComposite(*shape_);
            currentProfile_->markOutlineChanged();
        }
        if (groupDepth_ > 0) ++keptInGroup_;
    } else if (!layerMode_ && !singleProfileMode_ && groupDepth_ == 0) {
        dropRecordOf(currentProfile_);
        currentProfile_ = nullptr;
        currentRecord_ = nullptr;
    }
    discardShape();
}

void AIParser::discardShape() {
    shape_.reset();
    curvesInShape_ = 0;
    currentCurveIndex_ = -1;
}

// ------------------------------------------------------------------------ profiles

int AIParser::paintKindForNewProfile() const {
    if (groupDepth_ == 0 && !layerMode_ && !singleProfileMode_) return kFilledAndStroked;
    auto holds = [this](bool group, bool layer, bool file) {
        return (groupDepth_ > 0 && group) || (layerMode_ && layer) || (singleProfileMode_ && file);
    };
    if (holds(groupFilledAndStroked_, layerFilledAndStroked_, fileFilledAndStroked_))
        return kFilledAndStroked;
    if (holds(groupFilled_, layerFilled_, fileFilled_)) return kFilled;
    return kStrokedOrUnpainted;
}

void AIParser::beginProfile() {
    finishProfile(paintKindForNewProfile());
    auto record = std::make_unique<AIProfileRecord>();
    std::snprintf(record->name, sizeof record->name, "%s%ld", "Illustrator Input ",
                  static_cast<long>(inputCounter_++));
    auto* profile = new ProfileI(scene_, record->name);
    profile->setFilename(path_.c_str());
    profile->setLayer(layerMode_ ? currentLayerName_.c_str() : "");
    record->profile = profile;
    currentRecord_ = record.get();
    currentProfile_ = profile;
    records_.push_back(std::move(record));
}

void AIParser::finishProfile(int paintKind) {
    if (!currentProfile_) return;
    if (currentRecord_) {
        currentRecord_->fillUnchanged = fillColorSet_ ? 0 : 1;
        if (fillColorSet_) currentRecord_->fillColor = fillColor_;
        currentRecord_->strokeUnchanged = strokeColorSet_ ? 0 : 1;
        if (strokeColorSet_) currentRecord_->strokeColor = strokeColor_;
    }
    fillColorSet_ = strokeColorSet_ = false;
    if (paintKind >= kFilledAndStroked && paintKind <= kStrokedOrUnpainted)
        currentProfile_->setPaintKind(storedPaintKind(paintKind));
    currentProfile_->snapBevelEnds();
    currentProfile_ = nullptr;
    currentRecord_ = nullptr;
    discardShape();
}

void AIParser::chooseObjectName(int objectKind, char* name) {
    if (layerMode_) {
        if (!holdsNumberedName(*scene_, currentLayerName_))
            copyName(name, currentLayerName_.c_str());
        else
            std::snprintf(name, AIProfileRecord::kNameSize, "%s%d", currentLayerName_.c_str(), 1);
    } else if (objectKind == kGroup && keptInGroup_ == 0) {
        std::snprintf(name, AIProfileRecord::kNameSize, "%s%d", "AIPARSER_donotkeep", 1);
    } else if (objectKind <= kStrokedOrUnpainted || objectKind == kCompound) {
        std::snprintf(name, AIProfileRecord::kNameSize, "%s%d", "Illustrator Object ", objectCounter_++);
    } else if (objectKind == kGroup) {
        std::snprintf(name, AIProfileRecord::kNameSize, "%s%d", "Illustrator Group ", groupCounter_++);
    } else {
        std::snprintf(name, AIProfileRecord::kNameSize, "%s%d", "Illustrator Unknown ",
                      unknownCounter_++);
    }
    if (scene_->isNameHeld(name)) scene_->makeUniqueName(name);
}

void AIParser::finishObject(int objectKind, bool atLayerEnd) {
    if ((!atLayerEnd && layerMode_) || skipLayer_ || groupDepth_ != 0) return;
    if (!currentProfile_) {
        finishProfile(kStrokedOrUnpainted);
        return;
    }
    char name[AIProfileRecord::kNameSize];
    chooseObjectName(objectKind, name);
    ProfileI* profile = currentProfile_;
    if (!singleProfileMode_) {
        if (currentRecord_) copyName(currentRecord_->name, name);
        int paintKind = objectKind;
        if (objectKind > kStrokedOrUnpainted)
            paintKind = groupFilledAndStroked_ ? kFilledAndStroked
                        : groupFilled_         ? kFilled
                                               : kStrokedOrUnpainted;
        finishProfile(paintKind);
    }
    // A top-level group from which no path was kept leaves nothing. In single-profile mode the
    // one profile may already hold the paths read before the group: those are kept.
    if (objectKind == kGroup && keptInGroup_ == 0) {
        const bool holdsPaths = profile->getOutline()->getCompositeCount() > 0;
        if (!(singleProfileMode_ && holdsPaths)) {
            dropRecordOf(profile);
            currentProfile_ = nullptr;
            currentRecord_ = nullptr;
        }
    }
}

void AIParser::discardResults() {
    for (const auto& record : records_) deleteSceneMember(record->profile);
    records_.clear();
    currentProfile_ = nullptr;
    currentRecord_ = nullptr;
}

// The profile's record leaves the result list and the profile, never used, leaves the scene.
void AIParser::dropRecordOf(ProfileI* profile) {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if (!profile || (*it)->profile != profile) continue;
        if (currentRecord_ == it->get()) currentRecord_ = nullptr;
        records_.erase(std::next(it).base());
        deleteSceneMember(profile);
        return;
    }
}
