#include "core/name_ref.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

int cube = 1;
int sphere = 2;

int refsOf(NameHashTable& table, const char* name) {
    NameHashEntry* entry = table.find(name);
    return entry ? entry->refCount() : 0;
}

TEST(NameRef, HandlesCountTheirReferences) {
    NameHashTable table;
    {
        NameRef a(&table, "Cube");  // the name need not have a member yet
        EXPECT_FALSE(a.isEmpty());
        EXPECT_EQ(a.getValue(), nullptr);
        EXPECT_STREQ(a.getName(), "Cube");
        EXPECT_EQ(refsOf(table, "Cube"), 1);

        table.findOrInsert("Cube", &cube);  // the member arrives (and holds its own reference)
        EXPECT_EQ(a.getValueAs<int>(), &cube);

        NameRef b(a);
        EXPECT_EQ(refsOf(table, "Cube"), 3);
        EXPECT_EQ(a, b);

        NameRef c(&table, "Sphere");
        EXPECT_NE(a, c);
        c = a;  // shares a's entry, releases "Sphere" (freed: nobody else held it)
        EXPECT_EQ(c, a);
        EXPECT_EQ(table.find("Sphere"), nullptr);
        EXPECT_EQ(refsOf(table, "Cube"), 4);

        NameRef& itself = c;  // named apart, so that the compiler sees no mistake
        c = itself;           // self-assignment keeps the reference
        EXPECT_EQ(refsOf(table, "Cube"), 4);

        c = NameRef();  // assigning an empty handle empties
        EXPECT_TRUE(c.isEmpty());
        EXPECT_STREQ(c.getName(), "");
        EXPECT_EQ(c.getValue(), nullptr);
        EXPECT_EQ(refsOf(table, "Cube"), 3);
        EXPECT_EQ(NameRef(), NameRef());

        NameRef moved(std::move(b));
        EXPECT_TRUE(b.isEmpty());
        EXPECT_EQ(refsOf(table, "Cube"), 3);
    }
    EXPECT_EQ(refsOf(table, "Cube"), 1);  // only the member's own reference is left
    table.release(table.find("Cube"));
    EXPECT_EQ(table.entryCount(), 0);
}

TEST(NameRef, ResolveFollowsRenamesBeforeEveryRead) {
    NameHashTable table;
    NameHashEntry* own = table.findOrInsert("Cube", &cube);  // the member's own name entry
    NameRef parent(&table, "Cube");
    NameRef other(&table, "Cube");
    NameRef awaited(&table, "Crate");

    table.rename(own, "Box");
    EXPECT_STREQ(parent.getName(), "Box");  // resolved on read
    EXPECT_EQ(parent.getValue(), &cube);
    EXPECT_EQ(parent.getEntry(), table.find("Box"));

    table.rename(table.find("Box"), "Crate");  // the second rename binds the awaited name too
    EXPECT_EQ(parent, awaited);                // equality resolves both sides
    EXPECT_EQ(other.getValue(), &cube);
    EXPECT_STREQ(other.getName(), "Crate");

    // A copy of an unresolved handle shares the newest entry.
    NameRef stale(&table, "Crate");
    NameRef copy(stale);
    EXPECT_EQ(copy.getEntry(), table.find("Crate"));

    // When the member goes, its entry's value is cleared: handles see no member.
    NameHashEntry* newest = NameHashTable::newest(own);
    newest->setValue(nullptr);
    EXPECT_EQ(parent.getValue(), nullptr);
    table.release(own);
}

TEST(NameRef, AdoptTakesOverAReference) {
    NameHashTable table;
    NameHashEntry* entry = table.findOrInsert("Light", &sphere);
    {
        NameRef ref = NameRef::adopt(&table, entry);
        EXPECT_EQ(entry->refCount(), 1);
        EXPECT_EQ(ref.getValue(), &sphere);
        ref.set(&table, "Other");
        EXPECT_EQ(table.find("Light"), nullptr);
        EXPECT_STREQ(ref.getName(), "Other");
    }
    EXPECT_EQ(table.entryCount(), 0);
    EXPECT_TRUE(NameRef::adopt(&table, nullptr).isEmpty());
}

TEST(NameRefArray, RemovalAndClearingRelease) {
    NameHashTable table;
    NameRefArray names;
    for (const char* name : {"a", "b", "c", "d"})
        names.appendName(&table, name);
    EXPECT_EQ(names.count(), 4);
    EXPECT_EQ(refsOf(table, "b"), 1);

    names.remove(1);
    EXPECT_EQ(table.find("b"), nullptr);
    EXPECT_STREQ(names[1].getName(), "c");
    EXPECT_EQ(names.indexOf(NameRef(&table, "d")), 2);

    names.insertAfter(NameRef(&table, "e"), -1);
    EXPECT_STREQ(names[0].getName(), "e");
    EXPECT_EQ(refsOf(table, "e"), 1);

    names.setCapacity(names.count());  // reallocation moves the handles, keeping one reference
    EXPECT_EQ(refsOf(table, "a"), 1);
    EXPECT_EQ(names.capacity(), 4);

    names.removeAll();
    EXPECT_EQ(table.entryCount(), 0);
    names.appendName(&table, "f");
    names.clear();
    EXPECT_EQ(table.entryCount(), 0);
}

TEST(NameRefArray, CopyKeepsCapacityAndAssignmentFollowsTheArrayRule) {
    NameHashTable table;
    NameRefArray source(0, 4);
    for (const char* name : {"a", "b", "c"})
        source.appendName(&table, name);
    ASSERT_EQ(source.capacity(), 4);

    NameRefArray copy(source);
    EXPECT_EQ(copy.count(), 3);
    EXPECT_EQ(copy.capacity(), 4);
    EXPECT_EQ(copy.step(), 4);
    EXPECT_EQ(copy[2], source[2]);
    EXPECT_EQ(refsOf(table, "a"), 2);

    // Assignment into a smaller array takes the source's capacity and step.
    NameRefArray small(0, 10);
    small.appendName(&table, "x");
    small.setCapacity(1);
    small = source;
    EXPECT_EQ(table.find("x"), nullptr);  // the old handles were released
    EXPECT_EQ(small.count(), 3);
    EXPECT_EQ(small.capacity(), 4);
    EXPECT_EQ(refsOf(table, "c"), 3);

    // Assignment into a larger array keeps its block; handles past the new count are released.
    NameRefArray large(0, 10);
    for (const char* name : {"p", "q", "r", "s", "t"})
        large.appendName(&table, name);
    NameRefArray two;
    two.appendName(&table, "a");
    two.appendName(&table, "b");
    large = two;
    EXPECT_EQ(large.count(), 2);
    EXPECT_EQ(large.capacity(), 10);
    for (const char* name : {"p", "q", "r", "s", "t"})
        EXPECT_EQ(table.find(name), nullptr);

    large.setCount(4);  // new slots hold empty handles
    EXPECT_TRUE(large[3].isEmpty());
    large.setCount(1);
    EXPECT_EQ(refsOf(table, "b"), 4);  // source, copy, small and two still hold "b"
}

}  // namespace
