// The flag cluster's layout over a seeded sweep of settings changes (every lock edge and a few
// that are none, every pole type and cap style, sizes, positions, scales and damaged values, the
// pole and caps shown or not, the flag's mesh type), each laid out over the members of the one
// before, digested bit for bit: which members exist and in what order, which were kept and which
// made anew, their shapes, places, turns, parents and materials, and where the scene holds them.
// A rewrite of the layout must lay out exactly the same cluster.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "core/scene_x.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "tests/objects/fake_flag_simulation.h"
#include "tests/support/bit_digest.h"
#include "tests/support/fake_materials.h"

namespace {

constexpr int kLayoutChanges = 300;
// Marks a member laid out before a change: a kept member still has it afterwards.
constexpr double kKeptOpacity = 0.25;

class FlagClusterLayoutBitsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        registerObjectPClass();
        registerFlagClusterClass();
    }

    FlagClusterLayoutBitsTest() : services_(fake) {
        new FakeMaterial(&scene, Object::kDefaultMaterialName);
    }

    static double layoutValue(BitSweepRandom& rnd, double lo, double hi) {
        switch (rnd.below(16)) {
            case 0:
                return std::numeric_limits<double>::quiet_NaN();
            case 1:
                return std::numeric_limits<double>::infinity();
            case 2:
                return -rnd.range(lo, hi);
            default:
                return rnd.range(lo, hi);
        }
    }

    // Changes some of the settings the layout reads; the rest stay from the change before.
    static void changeLayoutSettings(FlagUnit& u, BitSweepRandom& rnd) {
        if (rnd.chance(0.5)) u.LockEdge = rnd.chance(0.95) ? 1 + rnd.below(9) : rnd.below(14) - 2;
        if (rnd.chance(0.4)) u.FlagpoleType = rnd.chance(0.95) ? 1 + rnd.below(4) : 7;
        if (rnd.chance(0.3))
            u.FlagpoleTopCapStyle = rnd.chance(0.9) ? 1 + rnd.below(3) : rnd.below(6);
        if (rnd.chance(0.3))
            u.FlagpoleBottomCapStyle = rnd.chance(0.9) ? 1 + rnd.below(3) : rnd.below(6);
        if (rnd.chance(0.2)) u.ShowFlagpole = uint8_t(rnd.chance(0.8));
        if (rnd.chance(0.2)) u.ShowFlagpoleCap = uint8_t(rnd.chance(0.8));
        if (rnd.chance(0.3)) u.Width = layoutValue(rnd, 1, 200);
        if (rnd.chance(0.3)) u.Height = layoutValue(rnd, 1, 150);
        if (rnd.chance(0.3)) u.FlagpoleRadius = layoutValue(rnd, 0.01, 5);
        if (rnd.chance(0.3)) u.FlagpoleLength = layoutValue(rnd, 1, 300);
        if (rnd.chance(0.3)) u.flagPosition[1] = layoutValue(rnd, -100, 100);
        if (rnd.chance(0.2)) u.FlagpoleTopCapScale = layoutValue(rnd, 0, 4);
        if (rnd.chance(0.2)) u.FlagpoleBottomCapScale = layoutValue(rnd, 0, 4);
        if (rnd.chance(0.1)) u.MeshType = rnd.below(6);
    }

    static void addLayoutVector(BitDigest& d, const Vector3& v) {
        for (double c : v)
            d.add(c);
    }

    uint64_t digestOfLayout(FlagCluster& c) {
        BitDigest d;
        d.add(c.getMembers().count());
        for (const NameRef& ref : c.getMembers()) {
            const char* name = ref.getName();
            d.add(name, std::strlen(name));
            ObjectP* o = ObjectP::fromMember(scene.findMemberByName(name));
            d.add(int(o != nullptr));
            if (!o) continue;
            d.add(int(o->getOpacity() == kKeptOpacity));
            d.add(o->getPrimitiveType());
            d.add(o->getMeshType());
            for (double v : {o->getPrimVal1(), o->getPrimVal2(), o->getPrimVal3()})
                d.add(v);
            const Transform& t = o->getTransform();
            addLayoutVector(d, t.getTranslate());
            addLayoutVector(d, t.getRotate());
            addLayoutVector(d, t.getScale());
            d.add(int(o->getParent() == &c));
            d.add(int(o->hasStateFlag(Object::kStateStandalone)));
            d.add(scene.indexOfMember(o, kMemberTypeObject));
            for (int part = 0; part < 3; ++part) {
                const MaterialStack* stack = o->getMaterialStack(part, Object::kFront);
                for (int clusterPart :
                     {FlagCluster::kPartFlag, FlagCluster::kPartPoles, FlagCluster::kPartCaps})
                    d.add(int(stack == c.getMaterialStack(clusterPart, Object::kFront)));
            }
        }
        d.add(scene.indexOfMember(&c, kMemberTypeObject));
        return d.value();
    }

    ScopedFakeMaterials materials;
    FakeFlagServices fake;
    ScopedService<ObjectServices> services_;
    SceneX scene;
};

}  // namespace

// The digest was taken of the layout as it stood before it was split into its steps, and taken
// again when the members came to stand after the cluster in the scene's order (the digest without
// the scene's indices was the same before and after that change).
TEST_F(FlagClusterLayoutBitsTest, SweepLaysOutTheRecordedClusters) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digest was recorded on x86-64 (SSE, no fused multiply-add)";
#endif
    auto* c = new FlagCluster(&scene, "Banner");
    FlagUnit& u = c->getFlagUnit();
    u.Nu = 3;
    u.Nv = 3;
    BitSweepRandom rnd(0xF1A6C1u);
    BitDigest all;
    int poles = 0, caps = 0, kept = 0;
    for (int i = 0; i < kLayoutChanges; ++i) {
        for (const NameRef& ref : c->getMembers()) {
            if (ObjectP* o = ObjectP::fromMember(scene.findMemberByName(ref.getName())))
                o->setOpacity(kKeptOpacity);
        }
        changeLayoutSettings(u, rnd);
        c->setUpdateFlag(rnd.chance(0.3) ? FlagCluster::kUpdateSettings : 0x1);
        ASSERT_EQ(c->rebuildGeometry(0), 0) << "change " << i;
        for (const NameRef& ref : c->getMembers()) {
            const std::string name = ref.getName();
            poles += name.find("Pole") != std::string::npos;
            caps += name.find("Cap") != std::string::npos;
            const ObjectP* o = ObjectP::fromMember(scene.findMemberByName(name.c_str()));
            kept += o && o->getOpacity() == kKeptOpacity;
        }
        const uint64_t one = digestOfLayout(*c);
        all.add(&one, sizeof one);
    }
    // The sweep lays out poles and caps, not only the flag, and keeps members as well as
    // making them anew.
    EXPECT_GT(poles, kLayoutChanges / 2);
    EXPECT_GT(caps, kLayoutChanges / 2);
    EXPECT_GT(kept, kLayoutChanges);
    EXPECT_EQ(all.value(), 0x405c98c4aeefe75bull) << "0x" << std::hex << all.value();
}
