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

#include <charconv>
#include <cstring>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "profiles/block_end.h"
#include "profiles/input_profile2.h"

namespace {

// The shortest text of a double that reads back as the same value.
class Num {
  public:
    explicit Num(double v) {
        auto result = std::to_chars(text_, text_ + sizeof text_ - 1, v);
        *result.ptr = '\0';
    }
    const char* c_str() const { return text_; }

  private:
    char text_[40];
};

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
        registerCommand(t, "type", &readCurveType);
        registerCommand(t, "p", &readCurvePoint);
        registerCommand(t, "pType", &readPointType);
        registerCommand(t, "pCorner", &readPointCorner);
        registerCommand(t, "pTightness", &readPointTightness);
        registerCommand(t, "attachedHead", &readCurveFlag<Curve2::AttachedHead>);
        registerCommand(t, "attachedTail", &readCurveFlag<Curve2::AttachedTail>);
        registerCommand(t, "closed", &readCurveFlag<Curve2::Closed>);
        registerCommand<CommandEnabler>(t, "end", &readProfileBlockEnd);
        return t;
    }();
    return table;
}

int Curve2::writeCommands(CommandIO& io) {
    // A type without a name (a damaged value) is written as the type it reads back as.
    const char* type = typeName(type_);
    io.writeFormatted("type %s\n", type[0] != '\0' ? type : typeName(Linear));
    for (const Curve2Point& p : points_) {
        io.writeFormatted("p %s %s\n", Num(p.x).c_str(), Num(p.y).c_str());
        if (p.pType != Curve2Point::ANCHOR) {
            const char* name = Curve2Point::pointTypeName(p.pType);
            io.writeFormatted("pType %s\n", name[0] != '\0' ? name : "ANCHOR");
        }
        if (p.pCornerType != Curve2Point::NONE || p.pCornerRadius != 0.0) {
            const char* name = Curve2Point::cornerTypeName(p.pCornerType);
            io.writeFormatted("pCorner %s %s\n", name[0] != '\0' ? name : "NONE",
                              Num(p.pCornerRadius).c_str());
        }
        if (p.pPointTightness != Curve2Point::kDefaultTightness)
            io.writeFormatted("pTightness %s\n", Num(p.pPointTightness).c_str());
    }
    io.writeFormatted("attachedHead %d\n", hasFlag(AttachedHead) ? 1 : 0);
    io.writeFormatted("attachedTail %d\n", hasFlag(AttachedTail) ? 1 : 0);
    io.writeFormatted("closed %d\n", hasFlag(Closed) ? 1 : 0);
    return 0;
}

// -------------------------------------------------------------------------- CompositeCurve2

const char* CompositeCurve2::shapeTypeName(int32_t type) {
    return type >= 0 && type < kShapeTypeCount ? kShapeTypeNames[type] : "";
}

CommandTable* CompositeCurve2::getCommandTable() {
    static CommandTable* const table = [] {
        CommandTable* t = classCommandTable<CompositeCurve2>();
        registerCommand(t, "closed", &readCompositeClosed);
        registerFlag<&CompositeCurve2::pointModification>(t, "pointModification");
        registerCommand(t, "shapeType", &readShapeType);
        registerField<&CompositeCurve2::shapeX>(t, "shapeX");
        registerField<&CompositeCurve2::shapeY>(t, "shapeY");
        registerField<&CompositeCurve2::shapeWidth>(t, "shapeWidth");
        registerField<&CompositeCurve2::shapeHeight>(t, "shapeHeight");
        registerField<&CompositeCurve2::rotAngle>(t, "rotAngle");
        for (const ShapeParamKeyword& k : kShapeParamKeywords)
            registerCommand(t, k.keyword, kParamReaders[k.slot]);
        registerCommand(t, "begin", &readCompositeBegin);
        registerCommand<CommandEnabler>(t, "end", &readProfileBlockEnd);
        return t;
    }();
    return table;
}

int CompositeCurve2::writeCommands(CommandIO& io) {
    io.writeFormatted("closed %d\n", isClosed() ? 1 : 0);
    io.writeFormatted("pointModification %d\n", pointModification ? 1 : 0);
    // A shape of a known type is stored by its parameters, and the reader rebuilds its curves; a
    // type without a name (a damaged value) is stored as the free path it reads back as.
    const char* type = shapeTypeName(shapeType);
    if (isParametric() && type[0] != '\0') {
        io.writeFormatted("shapeType %s\n", type);
        io.writeFormatted("shapeX %s\n", Num(shapeX).c_str());
        io.writeFormatted("shapeY %s\n", Num(shapeY).c_str());
        io.writeFormatted("shapeWidth %s\n", Num(shapeWidth).c_str());
        io.writeFormatted("shapeHeight %s\n", Num(shapeHeight).c_str());
        io.writeFormatted("rotAngle %s\n", Num(rotAngle).c_str());
        for (const ShapeParamKeyword& k : kShapeParamKeywords) {
            if (k.shapeType == shapeType)
                io.writeFormatted("%s %s\n", k.keyword, Num(shapeParams[k.slot]).c_str());
        }
        return 0;
    }
    int result = 0;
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
        registerField<&InputProfile2::rotAngle>(t, "rotAngle");
        registerField<&InputProfile2::originalOffset>(t, "originalOffset");
        registerCommand(t, "begin", &readOutlineBegin);
        registerCommand<CommandEnabler>(t, "end", &readProfileBlockEnd);
        return t;
    }();
    return table;
}

int InputProfile2::writeCommands(CommandIO& io) {
    io.writeFormatted("autoHandle %d\n", autoHandle ? 1 : 0);
    io.writeFormatted("pointModification %d\n", pointModification ? 1 : 0);
    io.writeFormatted("mirror %d\n", mirror ? 1 : 0);
    io.writeFormatted("rotAngle %s\n", Num(rotAngle).c_str());
    io.writeFormatted("originalOffset %s %s\n", Num(originalOffset[0]).c_str(),
                      Num(originalOffset[1]).c_str());
    int result = 0;
    for (CompositeCurve2& c : composites_) {
        const int r = writeBlock(&c, io);
        if (r != 0 && result == 0) result = r;
    }
    return result;
}
