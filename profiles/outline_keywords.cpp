// The keyword blocks of the outline classes: "Curve2", "CompositeCurve2" and "InputProfile2".
//
// The built-in profile library is written in a subset of these blocks (an open composite holding
// curves of "type", "p" and the three flag lines), so every keyword of that subset reads exactly as
// it is written there. The rest of the keywords store what that subset leaves out: the point
// attributes, the parametric shapes and the outline's options. Numbers are written in their
// shortest form that reads back as the same double, so an outline saved and reloaded is equal to
// the one saved.
//
// Outlines are value types that are copied all the time (every flattening copies one), so their
// keyword tables are filled once, on the first request, instead of by every constructor.

#include <cstring>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "profiles/block_end.h"
#include "profiles/input_profile2.h"

namespace {

// Index of the text in the list, or -1.
int indexOfName(const char* const* names, int count, const char* text) {
    for (int i = 0; i < count; ++i) {
        if (names[i][0] != '\0' && std::strcmp(names[i], text) == 0) return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------- Curve2

const char* const kCurveTypeNames[] = {"Linear", "", "Bezier", "", "Empty"};
const char* const kPointTypeNames[] = {"ANCHOR", "HANDLE_FIXED", "HANDLE_BROKEN"};
const char* const kCornerTypeNames[] = {"NONE", "BEVEL", "ROUND", "ROUND2"};

Curve2Point* lastPoint(Curve2& c) {
    return c.getPointRecord(c.getPointCount() - 1);
}

int readCurveType(CommandIO& io, Curve2& c) {
    char text[64];
    if (io.readToken(text, sizeof text) < 0) return -1;
    const int type = indexOfName(kCurveTypeNames, 5, text);
    c.setType(static_cast<int16_t>(type < 0 ? Curve2::Linear : type));
    return 0;
}

int readCurvePoint(CommandIO& io, Curve2& c) {
    double x = 0.0, y = 0.0;
    if (io.readDouble(x) != 0 || io.readDouble(y) != 0) return -1;
    if (!acceptCoordinates(io, x, y)) return -1;
    c.addPoint(x, y);
    return 0;
}

// The attribute lines belong to the point before them; with no point they fail.
int readPointType(CommandIO& io, Curve2& c) {
    char text[64];
    if (io.readToken(text, sizeof text) < 0) return -1;
    Curve2Point* p = lastPoint(c);
    if (!p) return -1;
    const int32_t type = Curve2Point::pointTypeFromName(text);
    p->pType = type < 0 ? Curve2Point::ANCHOR : type;
    return 0;
}

int readPointCorner(CommandIO& io, Curve2& c) {
    char text[64];
    double radius = 0.0;
    if (io.readToken(text, sizeof text) < 0 || io.readDouble(radius) != 0) return -1;
    Curve2Point* p = lastPoint(c);
    if (!p) return -1;
    const int32_t type = Curve2Point::cornerTypeFromName(text);
    p->pCornerType = type < 0 ? Curve2Point::NONE : type;
    p->pCornerRadius = radius;
    return 0;
}

int readPointTightness(CommandIO& io, Curve2& c) {
    double value = 0.0;
    if (io.readDouble(value) != 0) return -1;
    Curve2Point* p = lastPoint(c);
    if (!p) return -1;
    p->pPointTightness = value;
    return 0;
}

template <Curve2::Flag F>
int readCurveFlag(CommandIO& io, Curve2& c) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    c.setFlag(F, value != 0);
    return 0;
}

template <Curve2::Flag F>
int writeCurveFlag(CommandIO& io, Curve2& c, const char* keyword) {
    return writeField(io, keyword, c.hasFlag(F) ? 1 : 0);
}

// A type without a name (a damaged value) is written as the type it reads back as.
int writeCurveType(CommandIO& io, Curve2& c, const char* keyword) {
    const char* type = Curve2::typeName(c.getType());
    return io.writeFormatted("%s %s\n", keyword,
                             type[0] != '\0' ? type : Curve2::typeName(Curve2::Linear));
}

// Each point, followed by the lines of its attributes that differ from their defaults.
int writeCurvePoints(CommandIO& io, Curve2& c, const char* keyword) {
    int first = 0;
    auto note = [&first](int result) {
        if (result != 0 && first == 0) first = result;
    };
    for (int i = 0; i < c.getPointCount(); ++i) {
        const Curve2Point& p = c.points()[i];
        note(writeField(io, keyword, Vector2{p.x, p.y}, kShortest));
        if (p.pType != Curve2Point::ANCHOR) {
            const char* name = Curve2Point::pointTypeName(p.pType);
            note(io.writeFormatted("pType %s\n", name[0] != '\0' ? name : "ANCHOR"));
        }
        if (p.pCornerType != Curve2Point::NONE || p.pCornerRadius != 0.0) {
            const char* name = Curve2Point::cornerTypeName(p.pCornerType);
            note(io.writeFormatted("pCorner %s %s\n", name[0] != '\0' ? name : "NONE",
                                   ShortestText(p.pCornerRadius).c_str()));
        }
        if (p.pPointTightness != Curve2Point::kDefaultTightness)
            note(writeField(io, "pTightness", p.pPointTightness, kShortest));
    }
    return first;
}

// ------------------------------------------------------------------------- CompositeCurve2

const char* const kShapeTypeNames[] = {"CUSTOM",  "SQUARE", "RECT", "ROUND_RECT", "CIRCLE",
                                       "ELLIPSE", "POLY",   "STAR", "PLUS",       "GEAR"};
constexpr int kShapeTypeCount = 10;

// The parameter keywords, each naming one slot of the parameters; a shape writes the keywords of
// its own type. The gear's hole size (slot 5) has a keyword too, so that it is not lost.
struct ShapeParamKeyword {
    int32_t shapeType;
    int slot;
    const char* keyword;
};
const ShapeParamKeyword kShapeParamKeywords[] = {
    {CompositeCurve2::ROUND_RECT, 0, "roundRectRoundnessPercent"},
    {CompositeCurve2::POLY, 0, "polyNumSides"},
    {CompositeCurve2::STAR, 0, "starNumSides"},
    {CompositeCurve2::STAR, 1, "starValleyPercent"},
    {CompositeCurve2::STAR, 2, "starTipRoundness"},
    {CompositeCurve2::STAR, 3, "starValleyRoundness"},
    {CompositeCurve2::PLUS, 0, "plusHorizThickness"},
    {CompositeCurve2::PLUS, 1, "plusVertThickness"},
    {CompositeCurve2::PLUS, 2, "plusHorizOffsetPercent"},
    {CompositeCurve2::PLUS, 3, "plusVertOffsetPercent"},
    {CompositeCurve2::GEAR, 0, "gearNumSides"},
    {CompositeCurve2::GEAR, 1, "gearOuterThickness"},
    {CompositeCurve2::GEAR, 2, "gearInnerThickness"},
    {CompositeCurve2::GEAR, 3, "gearValleyPercent"},
    {CompositeCurve2::GEAR, 4, "gearHoleSize"},
};

template <int Slot>
int readShapeParam(CommandIO& io, CompositeCurve2& c) {
    return readField(io, c.shapeParams[Slot]);
}

using ParamReader = int (*)(CommandIO&, CompositeCurve2&);
const ParamReader kParamReaders[CompositeCurve2::kShapeParamCount] = {
    &readShapeParam<0>, &readShapeParam<1>, &readShapeParam<2>, &readShapeParam<3>,
    &readShapeParam<4>};

// A shape of a known type is stored by its parameters, and the reader rebuilds its curves; a
// type without a name (a damaged value) is stored as the free path it reads back as.
bool storedAsShape(const CompositeCurve2& c) {
    return c.isParametric() && CompositeCurve2::shapeTypeName(c.shapeType)[0] != '\0';
}

// A parameter keyword is written for the shapes of its own type.
template <int Slot>
int writeShapeParam(CommandIO& io, CompositeCurve2& c, const char* keyword) {
    if (!storedAsShape(c)) return 0;
    for (const ShapeParamKeyword& k : kShapeParamKeywords) {
        if (k.shapeType == c.shapeType && k.slot == Slot && std::strcmp(k.keyword, keyword) == 0)
            return writeField(io, keyword, c.shapeParams[Slot], kShortest);
    }
    return 0;
}

using ParamWriter = int (*)(CommandIO&, CompositeCurve2&, const char*);
const ParamWriter kParamWriters[CompositeCurve2::kShapeParamCount] = {
    &writeShapeParam<0>, &writeShapeParam<1>, &writeShapeParam<2>, &writeShapeParam<3>,
    &writeShapeParam<4>};

int writeShapeType(CommandIO& io, CompositeCurve2& c, const char* keyword) {
    if (!storedAsShape(c)) return 0;
    return io.writeFormatted("%s %s\n", keyword, CompositeCurve2::shapeTypeName(c.shapeType));
}

int readCompositeClosed(CommandIO& io, CompositeCurve2& c) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    c.setClosed(value != 0);
    return 0;
}

int readShapeType(CommandIO& io, CompositeCurve2& c) {
    char text[64];
    if (io.readToken(text, sizeof text) < 0) return -1;
    const int type = indexOfName(kShapeTypeNames, kShapeTypeCount, text);
    c.shapeType = type < 0 ? CompositeCurve2::CUSTOM : type;
    return 0;
}

int readCompositeBegin(CommandIO& io, CompositeCurve2& c) {
    char className[CommandIO::kKeywordSize];
    if (io.readToken(className, sizeof className) < 0) return -1;
    if (std::strcmp(className, "Curve2") != 0)
        return refuseNestedBlock(io, className, "CompositeCurve2");
    const int index = c.appendCurve(Curve2());
    return io.pushTarget(c.getCurve(index));
}

// --------------------------------------------------------------------------- InputProfile2

int readOutlineBegin(CommandIO& io, InputProfile2& outline) {
    char className[CommandIO::kKeywordSize];
    if (io.readToken(className, sizeof className) < 0) return -1;
    if (std::strcmp(className, "CompositeCurve2") != 0)
        return refuseNestedBlock(io, className, "InputProfile2");
    const int index = outline.appendComposite(CompositeCurve2());
    return io.pushTarget(outline.getComposite(index));
}

}  // namespace

// ------------------------------------------------------------------------------ Curve2Point

const char* Curve2Point::pointTypeName(int32_t type) {
    return type >= 0 && type < 3 ? kPointTypeNames[type] : "";
}

int32_t Curve2Point::pointTypeFromName(const char* text) {
    return text ? indexOfName(kPointTypeNames, 3, text) : -1;
}

const char* Curve2Point::cornerTypeName(int32_t type) {
    return type >= 0 && type < 4 ? kCornerTypeNames[type] : "";
}

int32_t Curve2Point::cornerTypeFromName(const char* text) {
    return text ? indexOfName(kCornerTypeNames, 4, text) : -1;
}

// ----------------------------------------------------------------------------------- Curve2

const char* Curve2::typeName(int16_t type) {
    return type >= 0 && type < 5 ? kCurveTypeNames[type] : "";
}

// The outline classes fill their keyword tables the first time the class asks for them, into the
// table itself: registering through an object would ask the class for its table again.
CommandTable* Curve2::getCommandTable() {
    static CommandTable* const table = [] {
        CommandTable* t = classCommandTable<Curve2>();
        registerCommand(t, "type", &readCurveType, &writeCurveType);
        registerCommand(t, "p", &readCurvePoint, &writeCurvePoints);
        // The point attribute lines are written by "p", after their point.
        registerCommand(t, "pType", &readPointType);
        registerCommand(t, "pCorner", &readPointCorner);
        registerCommand(t, "pTightness", &readPointTightness);
        registerCommand(t, "attachedHead", &readCurveFlag<Curve2::AttachedHead>,
                        &writeCurveFlag<Curve2::AttachedHead>);
        registerCommand(t, "attachedTail", &readCurveFlag<Curve2::AttachedTail>,
                        &writeCurveFlag<Curve2::AttachedTail>);
        registerCommand(t, "closed", &readCurveFlag<Curve2::Closed>,
                        &writeCurveFlag<Curve2::Closed>);
        registerCommand<CommandEnabler>(t, "end", &readProfileBlockEnd);
        return t;
    }();
    return table;
}

int Curve2::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

// -------------------------------------------------------------------------- CompositeCurve2

const char* CompositeCurve2::shapeTypeName(int32_t type) {
    return type >= 0 && type < kShapeTypeCount ? kShapeTypeNames[type] : "";
}

CommandTable* CompositeCurve2::getCommandTable() {
    static CommandTable* const table = [] {
        CommandTable* t = classCommandTable<CompositeCurve2>();
        registerCommand(
            t, "closed", &readCompositeClosed,
            +[](CommandIO& io, CompositeCurve2& c, const char* keyword) {
                return writeField(io, keyword, c.isClosed() ? 1 : 0);
            });
        registerFlag<&CompositeCurve2::pointModification>(t, "pointModification");
        registerCommand(t, "shapeType", &readShapeType, &writeShapeType);
        registerField<&CompositeCurve2::shapeX>(t, "shapeX", kShortest, &storedAsShape);
        registerField<&CompositeCurve2::shapeY>(t, "shapeY", kShortest, &storedAsShape);
        registerField<&CompositeCurve2::shapeWidth>(t, "shapeWidth", kShortest, &storedAsShape);
        registerField<&CompositeCurve2::shapeHeight>(t, "shapeHeight", kShortest, &storedAsShape);
        registerField<&CompositeCurve2::rotAngle>(t, "rotAngle", kShortest, &storedAsShape);
        for (const ShapeParamKeyword& k : kShapeParamKeywords)
            registerCommand(t, k.keyword, kParamReaders[k.slot], kParamWriters[k.slot]);
        registerCommand(t, "begin", &readCompositeBegin);
        registerCommand<CommandEnabler>(t, "end", &readProfileBlockEnd);
        return t;
    }();
    return table;
}

int CompositeCurve2::writeCommands(CommandIO& io) {
    int result = writeFields(io, *this);
    if (storedAsShape(*this)) return result;
    for (Curve2& c : curves_) {
        const int r = writeBlock(&c, io);
        if (r != 0 && result == 0) result = r;
    }
    return result;
}

void CompositeCurve2::finishReading() {
    if (isParametric()) {
        buildShape();
        return;
    }
    for (Curve2& c : curves_)
        c.updateLength();
}

// ---------------------------------------------------------------------------- InputProfile2

CommandTable* InputProfile2::getCommandTable() {
    static CommandTable* const table = [] {
        CommandTable* t = classCommandTable<InputProfile2>();
        registerFlag<&InputProfile2::autoHandle>(t, "autoHandle");
        registerFlag<&InputProfile2::pointModification>(t, "pointModification");
        registerFlag<&InputProfile2::mirror>(t, "mirror");
        registerField<&InputProfile2::rotAngle>(t, "rotAngle", kShortest);
        registerField<&InputProfile2::originalOffset>(t, "originalOffset", kShortest);
        registerCommand(t, "begin", &readOutlineBegin);
        registerCommand<CommandEnabler>(t, "end", &readProfileBlockEnd);
        return t;
    }();
    return table;
}

int InputProfile2::writeCommands(CommandIO& io) {
    int result = writeFields(io, *this);
    for (CompositeCurve2& c : composites_) {
        const int r = writeBlock(&c, io);
        if (r != 0 && result == 0) result = r;
    }
    return result;
}
