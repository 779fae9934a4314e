#include "core/class_registration.h"

#include <gtest/gtest.h>

#include "core/command_enabler.h"
#include "core/command_io.h"

namespace {

// A base whose registration goes into the table of the class being made, and a derived class
// with a registration of its own on top: each class's table is filled by its first object, from
// whichever constructor made it.
class Chime : public CommandEnabler {
  public:
    Chime() { registerOncePerClass(this, &Chime::registerCommands); }
    explicit Chime(int tone) : tone_(tone) { registerOncePerClass(this, &Chime::registerCommands); }
    int writeCommands(CommandIO&) override { return 0; }
    CommandTable* getCommandTable() override { return classCommandTable<Chime>(); }
    const char* getClassName() override { return "Chime"; }

    static inline int registrations = 0;

  protected:
    virtual void registerCommands() {
        ++registrations;
        registerCommand(
            this, "tone", +[](CommandIO& io, Chime& c) { return io.readOnOff(c.tone_); });
    }

    int tone_ = 0;
};

class DoorChime : public Chime {
  public:
    DoorChime() { registerOncePerClass(this, &DoorChime::registerCommands); }
    CommandTable* getCommandTable() override { return classCommandTable<DoorChime>(); }

    static inline int doorRegistrations = 0;

  protected:
    void registerCommands() override {
        ++doorRegistrations;
        Chime::registerCommands();
        registerCommand(
            this, "door", +[](CommandIO& io, DoorChime& c) { return io.readOnOff(c.door_); });
    }

    int door_ = 0;
};

TEST(ClassRegistration, EachClassTableIsFilledByItsFirstObjectOnly) {
    Chime first;
    const int afterFirst = Chime::registrations;
    EXPECT_GE(afterFirst, 1);
    Chime second(3);
    Chime third;
    EXPECT_EQ(Chime::registrations, afterFirst);
    EXPECT_NE(classCommandTable<Chime>()->findCommand("tone"), nullptr);
    EXPECT_EQ(classCommandTable<Chime>()->findCommand("door"), nullptr);

    // The derived class's first object runs its registration, the base's keywords first, into
    // the derived table; the base's table stays as it was.
    DoorChime door;
    const int doorAfterFirst = DoorChime::doorRegistrations;
    EXPECT_GE(doorAfterFirst, 1);
    DoorChime another;
    EXPECT_EQ(DoorChime::doorRegistrations, doorAfterFirst);
    EXPECT_NE(classCommandTable<DoorChime>()->findCommand("tone"), nullptr);
    EXPECT_NE(classCommandTable<DoorChime>()->findCommand("door"), nullptr);
    EXPECT_EQ(classCommandTable<Chime>()->findCommand("door"), nullptr);
    EXPECT_EQ(classCommandTable<Chime>()->commandCount(), 1);
}

}  // namespace
