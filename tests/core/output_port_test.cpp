#include "core/output_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "tests/core/scene_test_members.h"

namespace {

// Three members in a chain: a's "RenderOut" feeds b's "PreviewOut", which feeds c's.
struct Chain {
    Chain() {
        a = new PortMember(&scene, "A");
        b = new PortMember(&scene, "B");
        c = new PortMember(&scene, "C");
        EXPECT_EQ(b->input.connect(a->getNameRef(), "RenderOut"), 0);
        EXPECT_EQ(c->input.connect(b->getNameRef(), "PreviewOut"), 0);
        NumberSettings one(1);
        a->render.setSettings(&one);
    }
    // The computations of a, b and c since the last call.
    std::vector<int> computed() {
        std::vector<int> counts{a->render.computations - seen[0], b->preview.computations - seen[1],
                                c->preview.computations - seen[2]};
        seen = {a->render.computations, b->preview.computations, c->preview.computations};
        return counts;
    }
    long output() {
        long* result = c->preview.getOutputAs<long>();
        return result ? *result : -999;
    }
    SceneX scene;
    PortMember *a, *b, *c;
    std::vector<int> seen{0, 0, 0};
};

using Counts = std::vector<int>;

TEST(OutputPort, ComputesOnlyWhenAskedAndOnlyAfterAChange) {
    Chain ch;
    EXPECT_EQ(ch.computed(), (Counts{0, 0, 0}));  // nothing until asked
    EXPECT_TRUE(ch.c->preview.isDirty());
    EXPECT_EQ(ch.output(), 1);
    EXPECT_EQ(ch.computed(), (Counts{1, 1, 1}));
    EXPECT_EQ(ch.output(), 1);
    EXPECT_EQ(ch.computed(), (Counts{0, 0, 0}));
    EXPECT_TRUE(ch.c->preview.isUpToDate());
    EXPECT_LT(ch.a->render.getStamp(), ch.b->preview.getStamp());
    EXPECT_LT(ch.b->preview.getStamp(), ch.c->preview.getStamp());

    // Equal settings change nothing; other settings dirty that port only, and its consumers
    // notice at their next request.
    NumberSettings same(1), seven(7), ten(10);
    ch.a->render.setSettings(&same);
    EXPECT_EQ(ch.output(), 1);
    EXPECT_EQ(ch.computed(), (Counts{0, 0, 0}));
    ch.a->render.setSettings(&seven);
    EXPECT_TRUE(ch.a->render.isDirty());
    EXPECT_FALSE(ch.a->render.hasResult);  // marking dirty drops the result
    EXPECT_FALSE(ch.b->preview.isDirty());
    EXPECT_EQ(ch.output(), 7);
    EXPECT_EQ(ch.computed(), (Counts{1, 1, 1}));
    ch.c->preview.setSettings(&ten);
    EXPECT_EQ(ch.output(), 17);
    EXPECT_EQ(ch.computed(), (Counts{0, 0, 1}));

    // A source recomputed by someone else carries a newer stamp: its consumers follow.
    ch.b->preview.markDirty();
    ch.b->preview.getOutput();
    EXPECT_EQ(ch.computed(), (Counts{0, 1, 0}));
    EXPECT_EQ(ch.output(), 17);
    EXPECT_EQ(ch.computed(), (Counts{0, 0, 1}));
}

TEST(OutputPort, InputSettingsAreHandedToTheSource) {
    Chain ch;
    EXPECT_EQ(ch.output(), 1);
    ch.computed();
    NumberSettings five(5);
    ch.b->input.setSettings(&five);
    EXPECT_FALSE(ch.c->preview.isUpToDate());
    EXPECT_EQ(ch.output(), 5);
    EXPECT_EQ(ch.computed(), (Counts{1, 1, 1}));
    EXPECT_EQ(static_cast<const NumberSettings*>(ch.a->render.getSettings())->value, 5);
    EXPECT_EQ(ch.output(), 5);
    EXPECT_EQ(ch.computed(), (Counts{0, 0, 0}));
    // Somebody else asks the source for other settings: the input's request wins again.
    NumberSettings two(2);
    EXPECT_EQ(*static_cast<long*>(ch.a->render.getOutputFor(&two)), 2);
    EXPECT_EQ(ch.output(), 5);
    EXPECT_EQ(ch.computed(), (Counts{2, 1, 1}));
    // getOutputFor is setSettings then getOutput.
    NumberSettings hundred(100);
    EXPECT_EQ(*static_cast<long*>(ch.c->preview.getOutputFor(&hundred)), 105);
}

TEST(OutputPort, LinksFollowRenamesAndLoseDeletedSources) {
    Chain ch;
    EXPECT_EQ(ch.output(), 1);
    ch.computed();
    ch.a->setName("A renamed");
    EXPECT_EQ(ch.output(), 1);
    EXPECT_EQ(ch.computed(), (Counts{0, 0, 0}));
    EXPECT_STREQ(ch.b->input.getSourceMember().getName(), "A renamed");

    // Connecting to the same source changes nothing.
    EXPECT_EQ(ch.b->input.connect(ch.a->getNameRef(), "RenderOut"), 0);
    EXPECT_TRUE(ch.c->preview.isUpToDate());

    // A deleted source leaves the input without one: the consumer cannot compute.
    delete ch.a;
    EXPECT_TRUE(ch.b->preview.hasUnconnectedInput());
    EXPECT_EQ(ch.b->input.getSourcePort(), nullptr);
    EXPECT_EQ(ch.output(), -999);
    // A new member of the name takes the place of the old one.
    auto* again = new PortMember(&ch.scene, "A renamed");
    NumberSettings three(3);
    again->render.setSettings(&three);
    EXPECT_FALSE(ch.b->preview.hasUnconnectedInput());
    EXPECT_EQ(ch.output(), 3);
}

// A link that found its source port finds it again only while the name gives the same member with
// the same port table: a port registered under the name and gone again, another port asked for, a
// look while frozen, and a member of another kind made in the very memory the source left.
TEST(OutputPort, ALinkLooksItsSourcePortUpAgainWhenTheSourceChanges) {
    SceneX scene;
    PortMember reader(&scene, "Reader");
    PortInput& link = reader.input;
    auto* source = new PortMember(&scene, "Source");
    ASSERT_EQ(link.connect(source->getNameRef(), "RenderOut"), 0);
    EXPECT_EQ(link.getSourcePort(), &source->render);
    {
        SumPort replacement("RenderOut", source);
        EXPECT_EQ(link.getSourcePort(), &replacement);
    }
    // The replacement took the record: once it is gone the name finds no port.
    EXPECT_EQ(link.getSourcePort(), nullptr);
    ASSERT_EQ(link.connect(source->getNameRef(), "PreviewOut"), 0);
    EXPECT_EQ(link.getSourcePort(), &source->preview);
    {
        PortFreeze freeze;
        EXPECT_EQ(link.getSourcePort(), &source->preview);
    }
    delete source;
    EXPECT_EQ(link.getSourcePort(), nullptr);

    alignas(PortMember) alignas(TestNode) unsigned char place[std::max(sizeof(PortMember),
                                                                       sizeof(TestNode))];
    auto* first = new (place) PortMember(&scene, "Place");
    ASSERT_EQ(link.connect(first->getNameRef(), "PreviewOut"), 0);
    EXPECT_EQ(link.getSourcePort(), &first->preview);
    first->~PortMember();
    auto* second = new (place) TestNode(&scene, "Place");
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_EQ(link.getSourcePort(), nullptr);
    second->~TestNode();
}

TEST(OutputPort, BadLinkLeavesTheInputWithoutASource) {
    Chain ch;
    EXPECT_EQ(ch.output(), 1);
    DiagnosticsRecorder said;
    EXPECT_EQ(ch.b->input.connect(ch.a->getNameRef(), "NoSuchPort"), -1);
    NameRef nobody(ch.scene.getNameTable(), "Nobody");
    EXPECT_EQ(ch.c->input.connect(nobody, "PreviewOut"), -1);
    EXPECT_EQ(said.text(), "bad link\nbad link\n");
    EXPECT_EQ(ch.b->input.getSourcePort(), nullptr);
    EXPECT_TRUE(ch.b->preview.isDirty());
    EXPECT_EQ(ch.b->preview.getOutput(), nullptr);
    EXPECT_TRUE(ch.b->preview.isDirty());
}

TEST(OutputPort, FailedComputationsAreRetried) {
    Chain ch;
    ch.a->render.fail = true;
    EXPECT_EQ(ch.output(), -999);
    EXPECT_EQ(ch.computed(), (Counts{1, 1, 1}));
    EXPECT_EQ(ch.output(), -999);
    EXPECT_EQ(ch.computed(), (Counts{1, 1, 1}));
    ch.a->render.fail = false;
    EXPECT_EQ(ch.output(), 1);
    EXPECT_EQ(ch.computed(), (Counts{1, 1, 1}));
}

// A port that adds what its one input gives and counts an input without a source as 0: a
// missing source is an answer for it, not a failure.
class OptionalInputPort : public OutputPort {
  public:
    explicit OptionalInputPort(SceneMember* owner)
        : OutputPort("Optional", owner), input("in", this) {}
    bool compute(const Settings*) override {
        ++computations;
        const long* part = input.getSourcePort() ? input.fetchAs<long>() : nullptr;
        result = 100 + (part ? *part : 0);
        return true;
    }
    void* getResult() override { return &result; }
    void clearResult() override {}

    PortInput input;
    long result = 0;
    int computations = 0;
};

TEST(OutputPort, AnInputWithoutASourceIsComputedOnceUntilItsLinkChanges) {
    SceneX scene;
    PortMember owner(&scene, "Owner");
    OptionalInputPort port(&owner);
    auto ask = [&port] { return *static_cast<long*>(port.getOutput()); };

    // Left without a source on purpose: asked again, nothing is computed.
    EXPECT_EQ(ask(), 100);
    EXPECT_EQ(ask(), 100);
    EXPECT_EQ(port.computations, 1);

    // Linked to a member: its value comes through. A link whose member or port is missing
    // (deleted, or not made yet) keeps the port due, so that its owner may link again at each
    // computation; a member made under the name later is found through the kept handle.
    auto* source = new PortMember(&scene, "Source");
    NumberSettings four(4);
    source->render.setSettings(&four);
    EXPECT_EQ(port.input.connect(source->getNameRef(), "RenderOut"), 0);
    EXPECT_EQ(ask(), 104);
    EXPECT_EQ(port.computations, 2);
    delete source;
    EXPECT_EQ(ask(), 100);
    EXPECT_EQ(ask(), 100);
    EXPECT_EQ(port.computations, 4);
    auto* again = new PortMember(&scene, "Source");
    NumberSettings six(6);
    again->render.setSettings(&six);
    EXPECT_EQ(ask(), 106);
    EXPECT_EQ(ask(), 106);
    EXPECT_EQ(port.computations, 5);
    DiagnosticsRecorder said;
    NameRef later(scene.getNameTable(), "Later");
    EXPECT_EQ(port.input.connect(later, "RenderOut"), -1);
    EXPECT_EQ(ask(), 100);
    EXPECT_EQ(ask(), 100);
    EXPECT_EQ(port.computations, 7);
    // Disconnected on purpose it settles again.
    port.input.disconnect();
    EXPECT_EQ(ask(), 100);
    EXPECT_EQ(ask(), 100);
    EXPECT_EQ(port.computations, 8);
}

TEST(OutputPort, CyclesOfLinksEnd) {
    SceneX scene;
    auto* x = new PortMember(&scene, "X");
    auto* y = new PortMember(&scene, "Y");
    x->input.connect(y->getNameRef(), "PreviewOut");
    y->input.connect(x->getNameRef(), "PreviewOut");
    EXPECT_EQ(x->preview.getOutput(), nullptr);
    EXPECT_FALSE(x->preview.isUpToDate());
}

TEST(OutputPort, FrozenPortsAreReadWithoutComputing) {
    Chain ch;
    EXPECT_EQ(ch.output(), 1);
    ch.computed();
    NumberSettings nine(9);
    ch.a->render.setSettings(&nine);
    {
        PortFreeze freeze;
        EXPECT_TRUE(arePortsFrozen());
        // Frozen settings do not change, and the cached results are handed out.
        NumberSettings other(4);
        ch.c->preview.setSettings(&other);
        EXPECT_EQ(ch.c->preview.getSettings(), nullptr);
        long sum = 0;
        int nulls = 0;
        int stale = 0;
#pragma omp parallel for reduction(+ : sum, nulls, stale)
        for (int i = 0; i < 2000; ++i) {
            long* out = static_cast<long*>(ch.c->preview.getOutput());
            if (out) {
                sum += *out;
            } else {
                ++nulls;
            }
            if (!ch.b->preview.isUpToDate()) ++stale;
        }
        EXPECT_EQ(sum, 2000);
        EXPECT_EQ(nulls, 0);
        EXPECT_EQ(stale, 0);
        EXPECT_EQ(ch.computed(), (Counts{0, 0, 0}));
        // A port that never computed has nothing to give while frozen.
        PortMember fresh(&ch.scene, "Fresh");
        EXPECT_EQ(fresh.render.getOutput(), nullptr);
        EXPECT_EQ(fresh.render.computations, 0);
    }
    EXPECT_FALSE(arePortsFrozen());
    EXPECT_EQ(ch.output(), 9);
    EXPECT_EQ(ch.computed(), (Counts{1, 1, 1}));
}

TEST(OutputPort, PortTableOfAMember) {
    SceneX scene;
    PortMember member(&scene, "M");
    EXPECT_EQ(member.findPort("PreviewOut"), &member.preview);
    EXPECT_EQ(member.findPort("RenderOut"), &member.render);
    EXPECT_EQ(member.findPort("previewout"), nullptr);
    EXPECT_EQ(member.getPortCount(), 2);
    EXPECT_EQ(member.preview.getOwner(), &member);
    // A record of the same name gets the new port; names are kept to 63 bytes.
    {
        SumPort replacement("PreviewOut", &member);
        EXPECT_EQ(member.findPort("PreviewOut"), &replacement);
        EXPECT_EQ(member.getPortCount(), 2);
        std::string longName(100, 'p');
        SumPort longPort(longName.c_str(), &member);
        EXPECT_EQ(member.findPort(longName.c_str()), &longPort);
        EXPECT_EQ(std::strlen(longPort.getName()), 63u);
    }
    // Ports that go leave the table.
    EXPECT_EQ(member.findPort("PreviewOut"), nullptr);
    EXPECT_EQ(member.getPortCount(), 1);
    uint64_t before = currentPortStamp();
    EXPECT_EQ(nextPortStamp(), before + 1);
}

}  // namespace
