#include "text/profile_t.h"

#include <algorithm>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene.h"
#include "core/scene_x.h"
#include "profiles/block_end.h"
#include "profiles/profile_ports.h"
#include "text/character_glyph.h"
#include "text/text_block.h"

namespace {

// Counts a line asks room for are honoured up to these; a larger outline still reads, growing
// as its lines arrive, but a damaged count does not allocate ahead. Room for composites is made
// only in an empty outline: later "ip" lines would move every composite read so far.
constexpr int kMaxReservedComposites = 1024;
constexpr int kMaxReservedCurves = 16;

bool isKnownCurveType(int type) {
    return type == Curve2::Linear || type == Curve2::Bezier || type == Curve2::Empty;
}

int refuseOverBudget(CommandIO& io) {
    recordCommandError("Profile error: the file holds more outline points than one read takes "
                       "(line at byte %lld); the rest are passed over.",
                       static_cast<long long>(io.tokenPosition()));
    return -1;
}

}  // namespace

// ------------------------------------------------------------------------------- construction

ProfileT::ProfileT(Scene* scene, const char* name, TextBlock* block, int charIndex)
    : Profile(scene, name, kKindText, true), charIndex_(charIndex) {
    registerOncePerClass(this, &ProfileT::registerKeywords);
    setTextBlock(block);
    finishConstruction();
}

ProfileT::ProfileT(Scene* scene, const char* name, const ProfileT& source)
    : Profile(scene, name, source, true), charIndex_(source.charIndex_) {
    registerOncePerClass(this, &ProfileT::registerKeywords);
    // A handle belongs to its scene's name table: a copy into another scene names the block there.
    if (scene == source.getScene()) {
        textBlock_ = source.textBlock_;
    } else {
        textBlock_ = nameRefInScene(scene, source.textBlock_.getName());
    }
    getProfilePort()->setOutline(source.getProfilePort()->outline());
    finishConstruction();
}

ProfileT::ProfileT(Scene* target, const ProfileT& source, int copyMode)
    : Profile(target, source, copyMode, true),
      textBlock_(nameRefInScene(target, source.textBlock_.getName())),
      charIndex_(source.charIndex_) {
    registerOncePerClass(this, &ProfileT::registerKeywords);
    getProfilePort()->setOutline(source.getProfilePort()->outline());
    finishConstruction();
}

ProfileT::~ProfileT() = default;

void ProfileT::registerKeywords() {
    registerCommands();
    registerCommand(
        this, "textBlock", &ProfileT::readTextBlock,
        +[](CommandIO& io, ProfileT& p, const char* keyword) {
            return writeField(io, keyword, p.textBlock_.getName());
        });
    registerField<&ProfileT::charIndex_>(this, "charIndex");
    // The glyph's outline: the composite count, then per composite its "cc" line, per curve its
    // "c" line and per point its "p" line.
    registerCommand(
        this, "ip", &ProfileT::readCompositeCount,
        +[](CommandIO& io, ProfileT& p, const char* keyword) {
            const InputProfile2& outline = p.getProfilePort()->outline();
            io.writeFormatted("%s %d\n", keyword, outline.getCompositeCount());
            for (const CompositeCurve2& composite : outline.composites()) {
                io.writeFormatted("cc %d %d\n", composite.isClosed() ? 1 : 0,
                                  composite.getCurveCount());
                for (const Curve2& curve : composite.curves()) {
                    io.writeFormatted("c %d %d %d\n", int(curve.getType()), int(curve.getFlags()),
                                      curve.getPointCount());
                    for (int i = 0; i < curve.getPointCount(); ++i) {
                        const Curve2Point& point = curve.points()[i];
                        io.writeFormatted("p %d %s %s\n", i, ShortestText(point.x).c_str(),
                                          ShortestText(point.y).c_str());
                    }
                }
            }
            return io.hasWriteError() ? -1 : 0;
        });
    registerCommand(this, "cc", &ProfileT::readComposite);
    registerCommand(this, "c", &ProfileT::readCurve);
    registerCommand(this, "p", &ProfileT::readPoint);
    registerCommand(this, "end", &Profile::readEnd);
}

void ProfileT::finishConstruction() {
    setDefaultPortSettings();
    connectPorts();
}

ProfileT& ProfileT::operator=(const ProfileT& other) {
    if (this == &other) return *this;
    getProfilePort()->setOutline(other.getProfilePort()->outline());
    charIndex_ = other.charIndex_;
    return *this;
}

ProfileT* ProfileT::fromMember(SceneMember* member) {
    if (!member || member->getMemberType() != kMemberTypeProfile) return nullptr;
    return dynamic_cast<ProfileT*>(member);
}

CommandTable* ProfileT::getCommandTable() {
    return classCommandTable<ProfileT>();
}

void ProfileT::markInUse() {
    setInUse(true);
}

// ------------------------------------------------------------------------ profile operations

bool ProfileT::refresh() {
    const bool applied = Profile::refresh();
    getProfilePort()->markComputed();
    return applied;
}

InputProfile2* ProfileT::getOutline() {
    return &getProfilePort()->outline();
}

ProfileGeometry* ProfileT::getFlattenedWith(bool applyPointModification, bool /*applyMirror*/,
                                            bool orientUpward, double chordTolerance,
                                            double angleLimit, uint64_t* outStamp) {
    return Profile::getFlattenedWith(applyPointModification, false, orientUpward, chordTolerance,
                                     angleLimit, outStamp);
}

ProfileGeometry* ProfileT::getFlattenedForRender(bool applyPointModification, bool /*applyMirror*/,
                                                 int segmentCount, double angleLimit,
                                                 bool smoothJoin, uint64_t* outStamp) {
    return Profile::getFlattenedForRender(applyPointModification, false, segmentCount, angleLimit,
                                          smoothJoin, outStamp);
}

void ProfileT::finishReading() {
    getProfilePort()->outline().normalizeBezierPoints();
    getProfilePort()->markComputed();
    compositeOpen_ = false;
    curveOpen_ = false;
    pointsRead_ = 0;
}

// ------------------------------------------------------------------------------ the character

TextBlock* ProfileT::getTextBlock() const {
    return TextBlock::liveBlock(textBlock_);
}

void ProfileT::setTextBlock(TextBlock* block) {
    if (!block) {
        textBlock_.clear();
    } else if (block->getScene() == getScene() && block->ownsName()) {
        textBlock_ = block->getNameRef();
    } else {
        // A block of another scene, or one whose name another member took: the name alone, so
        // that the link never makes a member of this scene give up its name.
        textBlock_ = nameRefInScene(getScene(), block->getName());
    }
}

void ProfileT::setOutline(const InputProfile2& outline) {
    getProfilePort()->setOutline(outline);
}

int ProfileT::loadGlyphOutline() {
    TextBlock* block = getTextBlock();
    if (!block) return -1;
    InputProfile2 glyph;
    if (characterGlyph(*block, charIndex_, glyph) != 0) return -1;
    setOutline(glyph);
    return 0;
}

// ------------------------------------------------------------------------------------ writing

int ProfileT::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

// ------------------------------------------------------------------------------------ reading

int ProfileT::readTextBlock(CommandIO& io, ProfileT& p) {
    char name[257];
    if (io.readToken(name, sizeof name) < 0) return -1;
    Scene* scene = p.getScene();
    TextBlock* block =
        scene ? TextBlock::fromMember(scene->findMember(kMemberTypeTextBlock, name)) : nullptr;
    if (block) {
        p.textBlock_ = block->getNameRef();
    } else {
        p.textBlock_.clear();
    }
    return 0;
}

int ProfileT::readCompositeCount(CommandIO& io, ProfileT& p) {
    int count = 0;
    if (io.readOnOff(count) != 0 || count < 0) return -1;
    CompositeCurve2Array& composites = p.getProfilePort()->outline().composites();
    const int wanted = std::min(count, kMaxReservedComposites);
    if (composites.count() == 0 && wanted > composites.capacity()) composites.setCapacity(wanted);
    // The composites listed after this line begin with their own "cc" lines.
    p.compositeOpen_ = false;
    p.curveOpen_ = false;
    p.getProfilePort()->markComputed();
    return 0;
}

int ProfileT::readComposite(CommandIO& io, ProfileT& p) {
    // Until a composite is opened, the lines of its curves and points have nowhere to go.
    p.compositeOpen_ = false;
    p.curveOpen_ = false;
    int closed = 0, curves = 0;
    if (io.readOnOff(closed) != 0 || io.readOnOff(curves) != 0 || curves < 0) return -1;
    const int reserved = std::min(curves, kMaxReservedCurves);
    if (!io.chargeReadItems(1 + reserved)) return refuseOverBudget(io);
    InputProfile2& outline = p.getProfilePort()->outline();
    CompositeCurve2& composite = outline.composites()[outline.appendComposite(CompositeCurve2())];
    composite.setClosed(closed != 0);
    composite.curves().setCapacity(reserved);
    p.compositeOpen_ = true;
    p.getProfilePort()->markComputed();
    return 0;
}

int ProfileT::readCurve(CommandIO& io, ProfileT& p) {
    p.curveOpen_ = false;
    int type = 0, flags = 0, points = 0;
    if (io.readOnOff(type) != 0 || io.readOnOff(flags) != 0 || io.readOnOff(points) != 0) {
        return -1;
    }
    if (!p.compositeOpen_ || !isKnownCurveType(type) || flags < 0 || flags > 0xFFFF || points < 0 ||
        points > kMaxCurvePoints || p.pointsRead_ + points > kMaxReadPoints) {
        return -1;
    }
    InputProfile2& outline = p.getProfilePort()->outline();
    CompositeCurve2* composite = outline.getComposite(outline.getCompositeCount() - 1);
    if (!composite) return -1;
    if (!io.chargeReadItems(1 + int64_t(points))) return refuseOverBudget(io);
    Curve2& curve = composite->curves()[composite->appendCurve(Curve2(int16_t(type)))];
    curve.setFlags(uint16_t(flags));
    p.curvePoints_ = points;
    p.pointsRead_ += points;
    p.curveOpen_ = true;
    p.getProfilePort()->markComputed();
    return 0;
}

int ProfileT::readPoint(CommandIO& io, ProfileT& p) {
    int index = 0;
    double x = 0.0, y = 0.0;
    if (io.readOnOff(index) != 0 || io.readDouble(x) != 0 || io.readDouble(y) != 0) return -1;
    InputProfile2& outline = p.getProfilePort()->outline();
    CompositeCurve2* composite = outline.getComposite(outline.getCompositeCount() - 1);
    Curve2* curve = composite ? composite->getCurve(composite->getCurveCount() - 1) : nullptr;
    if (!p.curveOpen_ || !curve || index < 0 || index >= p.curvePoints_) return -1;
    // Points are made one line at a time, in order: a line may set a point made already or make
    // the next one, never make the points before it on its own.
    if (index > curve->getPointCount() || !acceptCoordinates(io, x, y)) return -1;
    if (index == curve->getPointCount()) curve->setPointCount(index + 1);
    curve->setPoint(index, x, y);
    if (index == p.curvePoints_ - 1) curve->updateLength();
    p.getProfilePort()->markComputed();
    return 0;
}

// ------------------------------------------------------------------------------ registration

void registerProfileTClass() {
    registerMemberClass("ProfileT", [](SceneX& scene, const char*) -> SceneMember* {
        return new ProfileT(&scene, nullptr, nullptr, 0);
    });
}
