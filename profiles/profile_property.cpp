#include "profiles/profile_property.h"

#include <cmath>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

// ------------------------------------------------------------------------- ProfilePropertyPart

ProfilePropertyPart::ProfilePropertyPart() : intervals(0, kIntervalGrowthStep) {}

ProfilePropertyPart::ProfilePropertyPart(int32_t key, const MtlIntervalArray& list)
    : partKey(key), intervals(list) {}

void ProfilePropertyPart::resetIntervals() {
    intervals.removeAll();
    intervals.append(MtlInterval(0.0, 1.0, 0));
}

int ProfilePropertyPart::findBoundaryAt(double t) const {
    for (int i = 0; i + 1 < intervals.count(); ++i) {
        if (intervals[i].end == t) return i;
    }
    return -1;
}

bool ProfilePropertyPart::canPlaceBoundary(int i, double& t) const {
    const int n = intervals.count();
    const double g = kMinIntervalLength;
    if (i > n - 2) return false;
    // A dragged boundary stays within its two intervals, away from their far ends.
    if (i >= 0 && intervals[i].start <= t && t <= intervals[i + 1].end) {
        if (intervals[i].start + g <= t && t <= intervals[i + 1].end - g) return true;
        t = intervals[i].end;
        return false;
    }
    // A new boundary (or one dragged out of its intervals): not on an existing boundary, and not
    // too near the ends of the interval it would split.
    for (const MtlInterval& iv : intervals) {
        if (t == iv.start || t == iv.end) return false;
    }
    for (const MtlInterval& iv : intervals) {
        if (iv.start < t && t < iv.end) return t - iv.start >= g && iv.end - t >= g;
    }
    return true;
}

int ProfilePropertyPart::splitAt(double t) {
    for (int i = 0; i < intervals.count(); ++i) {
        MtlInterval& iv = intervals[i];
        if (iv.start < t && t < iv.end) {
            const MtlInterval second(t, iv.end, iv.mtlIndex);
            iv.end = t;
            intervals.insertAfter(second, i);
            return 0;
        }
    }
    return -1;
}

int ProfilePropertyPart::moveBoundary(int i, double t, int32_t mtlIndex) {
    if (i < 0 || i > intervals.count() - 2) return -1;
    MtlInterval& a = intervals[i];
    MtlInterval& b = intervals[i + 1];
    if (a.start <= t && t <= b.end) {
        a.end = t;
        b.start = t;
        return 0;
    }
    // Dropped outside its intervals: the two merge and the boundary is put back where t lies.
    b.start = a.start;
    if (mtlIndex >= 0) b.mtlIndex = mtlIndex;
    intervals.remove(i);
    splitAt(t);
    return 0;
}

int ProfilePropertyPart::removeBoundary(int i, int32_t takeNext) {
    if (i < 0 || i > intervals.count() - 2) return -1;
    MtlInterval& a = intervals[i];
    const MtlInterval b = intervals[i + 1];
    if (a.mtlIndex != b.mtlIndex && takeNext < 0) return -1;
    a.end = b.end;
    if (takeNext >= 0) a.mtlIndex = b.mtlIndex;
    intervals.remove(i + 1);
    return 0;
}

void ProfilePropertyPart::addInterval(const MtlInterval& iv) {
    const double e = kReadTolerance;
    auto near = [e](double a, double b) { return std::fabs(a - b) <= e; };
    for (int i = 0; i < intervals.count(); ++i) {
        MtlInterval& cur = intervals[i];
        // The same interval again: it takes the material.
        if (near(cur.start, iv.start) && near(cur.end, iv.end)) {
            cur.mtlIndex = iv.mtlIndex;
            return;
        }
        // An interval at the start of the part cuts the front of the first one.
        if (i == 0 && iv.start <= e) {
            cur.start = iv.end;
            intervals.insertAfter(iv, -1);
            return;
        }
        // An interval that follows this one cuts the front of the next.
        if (near(cur.end, iv.start)) {
            if (i == intervals.count() - 1) {
                intervals.append(iv);
                return;
            }
            MtlInterval& next = intervals[i + 1];
            if (near(next.end, iv.end)) {
                next.mtlIndex = iv.mtlIndex;
            } else if (next.end <= iv.end) {
                // It would swallow the next interval whole: left as it is.
            } else {
                next.start = iv.end;
                intervals.insertAfter(iv, i);
            }
            return;
        }
    }
}

// ----------------------------------------------------------------------------- ProfileProperty

namespace {

int readMtlInterval(CommandIO& io, ProfileProperty& property) {
    int key = 0, mtl = 0;
    double start = 0.0, end = 0.0;
    if (io.readOnOff(key) != 0 || io.readDouble(start) != 0 || io.readDouble(end) != 0 ||
        io.readOnOff(mtl) != 0)
        return -1;
    if (!(start >= 0.0 && end <= 1.0 && end > start)) return -1;
    ProfilePropertyPart* part = property.findPart(key);
    if (!part) {
        if (property.addPart(key) != 0) return -1;
        part = property.findPart(key);
    }
    part->addInterval(MtlInterval(start, end, mtl));
    return 0;
}

// The class name after "end" is read but not compared.
int readEnd(CommandIO& io, ProfileProperty& /*property*/) {
    char name[65];
    if (io.readToken(name, sizeof name) < 0) return -1;
    io.popTarget();
    return 0;
}

}  // namespace

ProfileProperty::ProfileProperty() : parts_(0, kPartGrowthStep) {
    registerOncePerClass(this, &ProfileProperty::registerKeywords);
}

ProfileProperty::ProfileProperty(const ProfileProperty& other) : parts_(other.parts_) {
    registerOncePerClass(this, &ProfileProperty::registerKeywords);
}

ProfileProperty& ProfileProperty::operator=(const ProfileProperty& other) {
    parts_ = other.parts_;
    return *this;
}

void ProfileProperty::registerKeywords() {
    // One line per interval: parts in list order, intervals in order.
    registerCommand(
        this, "mtlInterval", &readMtlInterval,
        +[](CommandIO& io, ProfileProperty& p, const char* keyword) {
            int first = 0;
            for (const ProfilePropertyPart& part : p.parts_) {
                for (const MtlInterval& iv : part.intervals) {
                    const int result = io.writeFormatted(
                        "%s %d %s %s %d\n", keyword, part.partKey, ShortestText(iv.start).c_str(),
                        ShortestText(iv.end).c_str(), iv.mtlIndex);
                    if (result != 0 && first == 0) first = result;
                }
            }
            return first;
        });
    registerCommand(this, "end", &readEnd);
}

CommandTable* ProfileProperty::getCommandTable() {
    return classCommandTable<ProfileProperty>();
}

int ProfileProperty::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

ProfilePropertyPart* ProfileProperty::findPart(int32_t partKey) {
    for (ProfilePropertyPart& part : parts_) {
        if (part.partKey == partKey) return &part;
    }
    return nullptr;
}

int ProfileProperty::addPart(int32_t partKey) {
    if (findPart(partKey)) return -1;
    ProfilePropertyPart part;
    part.partKey = partKey;
    part.resetIntervals();
    parts_.append(part);
    return 0;
}

void ProfileProperty::reset() {
    parts_.removeAll();
    addPart(0);
}

bool ProfileProperty::isEquivalent(const ProfileProperty& other) const {
    if (parts_.count() != other.parts_.count()) return false;
    for (int p = 0; p < parts_.count(); ++p) {
        const MtlIntervalArray& a = parts_[p].intervals;
        const MtlIntervalArray& b = other.parts_[p].intervals;
        if (a.count() != b.count()) return false;
        for (int i = 0; i < a.count(); ++i) {
            if (!(std::fabs(a[i].start - b[i].start) <= 0.001) ||
                !(std::fabs(a[i].end - b[i].end) <= 0.001))
                return false;
        }
    }
    return true;
}
