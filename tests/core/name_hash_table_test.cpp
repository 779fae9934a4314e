#include "core/name_hash_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

int memberA = 1;
int memberB = 2;

TEST(NameHashTable, HashIsTheShiftedExclusiveOr) {
    // "ab": 'a' << 0 ^ 'b' << 1.
    EXPECT_EQ(NameHashTable::hashName("ab"), uint32_t('a') ^ (uint32_t('b') << 1));
    EXPECT_EQ(NameHashTable::hashName(""), 0u);
    // The shift wraps at 32: byte 32 is shifted by 0 again.
    std::string name(33, 'x');
    name[0] = 'a';
    name[32] = 'a';
    uint32_t expected = 0;
    for (int i = 0; i < 33; ++i)
        expected ^= uint32_t(uint8_t(name[i])) << (i % 32);
    EXPECT_EQ(NameHashTable::hashName(name.c_str()), expected);
    // Bytes above 127 count as unsigned values.
    EXPECT_EQ(NameHashTable::hashName("\xff"), 0xffu);
}

TEST(NameHashTable, ReferencesCountAndFreeEntries) {
    NameHashTable table;
    EXPECT_EQ(table.bucketCount(), 4093);
    EXPECT_EQ(table.find("cube"), nullptr);

    NameHashEntry* entry = table.findOrInsert("cube", nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->name(), "cube");
    EXPECT_EQ(entry->refCount(), 1);
    EXPECT_EQ(entry->value(), nullptr);
    EXPECT_EQ(table.find("cube"), entry);  // find adds no reference
    EXPECT_EQ(entry->refCount(), 1);

    // A non-null value is stored; a null value leaves the stored one.
    EXPECT_EQ(table.findOrInsert("cube", &memberA), entry);
    EXPECT_EQ(entry->value(), &memberA);
    EXPECT_EQ(table.findOrInsert("cube", nullptr), entry);
    EXPECT_EQ(entry->value(), &memberA);
    EXPECT_EQ(entry->refCount(), 3);

    EXPECT_EQ(table.findAndRetain("cube"), entry);
    EXPECT_EQ(entry->refCount(), 4);
    EXPECT_EQ(table.findAndRetain("sphere"), nullptr);  // looks, enters nothing
    EXPECT_EQ(table.find("sphere"), nullptr);
    EXPECT_EQ(table.entryCount(), 1);

    for (int i = 0; i < 3; ++i)
        table.release(entry);
    EXPECT_EQ(table.find("cube"), entry);
    table.release(entry);
    EXPECT_EQ(table.find("cube"), nullptr);
    EXPECT_EQ(table.entryCount(), 0);
}

TEST(NameHashTable, CollidingNamesShareABucketAndStayApart) {
    // With one bucket that never grows every name collides; lookups still compare whole names.
    NameHashTable table(1, NameTableGrowth::fixed);
    NameHashEntry* a = table.findOrInsert("ab", &memberA);
    NameHashEntry* b = table.findOrInsert("ba", &memberB);
    NameHashEntry* c = table.findOrInsert("a", nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(table.find("ab"), a);
    EXPECT_EQ(table.find("ba"), b);
    EXPECT_EQ(table.find("a"), c);
    EXPECT_EQ(table.find("abc"), nullptr);
    table.release(b);  // unlinking from the middle of the chain keeps the others reachable
    EXPECT_EQ(table.find("ab"), a);
    EXPECT_EQ(table.find("a"), c);
    EXPECT_EQ(table.find("ba"), nullptr);
    table.release(a);
    table.release(c);
}

TEST(NameHashTable, GrowsWithItsNamesAndKeepsEveryEntry) {
    NameHashTable table;
    constexpr int kNames = 50000;
    std::vector<NameHashEntry*> entries;
    for (int i = 0; i < kNames; ++i)
        entries.push_back(table.findOrInsert(("Node " + std::to_string(i)).c_str(), &memberA));
    // About one name per chain, whatever the count.
    EXPECT_GE(table.bucketCount(), kNames);
    EXPECT_LE(table.bucketCount(), 4 * kNames);
    EXPECT_EQ(table.entryCount(), kNames);
    for (int i = 0; i < kNames; i += 97)
        EXPECT_EQ(table.find(("Node " + std::to_string(i)).c_str()), entries[size_t(i)]);
    // Case-blind look-ups find every name of the grown table, and only those.
    for (int i = 0; i < kNames; i += 997) {
        EXPECT_TRUE(table.contains(("NODE " + std::to_string(i)).c_str(), NameCase::ignoreCase));
        EXPECT_FALSE(
            table.contains(("NODE " + std::to_string(i + kNames)).c_str(), NameCase::ignoreCase));
    }

    // A rename made before the table grows is still followed after it; releases unlink from
    // the grown chains.
    NameHashEntry* renamed = entries[7];
    table.rename(renamed, "Seven");
    for (int i = kNames; i < 2 * kNames; ++i)
        entries.push_back(table.findOrInsert(("Node " + std::to_string(i)).c_str(), nullptr));
    EXPECT_STREQ(NameHashTable::newest(renamed)->name(), "Seven");
    EXPECT_EQ(NameHashTable::newest(renamed)->value(), &memberA);
    EXPECT_EQ(table.find("Node 7"), nullptr);
    for (NameHashEntry* entry : entries)
        table.release(entry);
    EXPECT_EQ(table.entryCount(), 0);
}

TEST(NameHashTable, CaseBlindLookUpWeighsEverySpelling) {
    // Two spellings of one name: the case-blind look-up must pass the unbound one to find the
    // bound one, and must not fold bytes outside ASCII.
    NameHashTable table(4093, NameTableGrowth::fixed);
    NameHashEntry* unbound = table.findOrInsert("Logo Light", nullptr);
    NameHashEntry* bound = table.findOrInsert("LOGO LIGHT", &memberA);
    NameHashEntry* accented = table.findOrInsert("\xc3\xa9" "clair", &memberA);
    EXPECT_TRUE(table.contains("logo light", NameCase::ignoreCase, NullValues::skip));
    table.release(bound);
    EXPECT_FALSE(table.contains("logo light", NameCase::ignoreCase, NullValues::skip));
    EXPECT_TRUE(table.contains("logo light", NameCase::ignoreCase, NullValues::count));
    EXPECT_TRUE(table.contains("\xc3\xa9" "CLAIR", NameCase::ignoreCase));
    EXPECT_FALSE(table.contains("\xc3\x89" "clair", NameCase::ignoreCase));
    table.release(unbound);
    table.release(accented);
}

TEST(NameHashTable, LongNamesAreCutTo259Bytes) {
    NameHashTable table;
    std::string longName(300, 'n');
    NameHashEntry* entry = table.findOrInsert(longName.c_str(), nullptr);
    EXPECT_EQ(std::strlen(entry->name()), 259u);
    // Any name with the same first 259 bytes finds it.
    std::string other = std::string(259, 'n') + "different tail";
    EXPECT_EQ(table.find(other.c_str()), entry);
    EXPECT_EQ(table.find(std::string(258, 'n').c_str()), nullptr);
    table.release(entry);
}

TEST(NameHashTable, ContainsFlags) {
    NameHashTable table;
    NameHashEntry* live = table.findOrInsert("Trace Material", &memberA);
    NameHashEntry* unbound = table.findOrInsert("Pending", nullptr);
    struct Case {
        const char* name;
        NameCase compare;
        NullValues nulls;
        bool expected;
    } cases[] = {
        {"Trace Material", NameCase::exact, NullValues::count, true},
        {"trace material", NameCase::exact, NullValues::count, false},
        {"trace material", NameCase::ignoreCase, NullValues::count, true},
        {"TRACE MATERIAL", NameCase::ignoreCase, NullValues::skip, true},
        {"Pending", NameCase::exact, NullValues::count, true},
        {"Pending", NameCase::exact, NullValues::skip, false},
        {"pending", NameCase::ignoreCase, NullValues::count, true},
        {"pending", NameCase::ignoreCase, NullValues::skip, false},
        {"Pend", NameCase::ignoreCase, NullValues::count, false},
        {"Absent", NameCase::exact, NullValues::count, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.contains(c.name, c.compare, c.nulls), c.expected) << c.name;
    }
    EXPECT_TRUE(table.contains("Pending"));  // defaults: exact, null values counted
    table.release(live);
    table.release(unbound);
}

TEST(NameHashTable, RenameForwardsAndFreesTheOldName) {
    NameHashTable table;
    NameHashEntry* old = table.findOrInsert("Cube", &memberA);
    table.addRef(old);  // a second holder, as a handle would be
    ASSERT_EQ(table.rename(old, "Box"), 0);

    NameHashEntry* renamed = table.find("Box");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->value(), &memberA);
    EXPECT_EQ(old->forward(), renamed);
    EXPECT_EQ(old->value(), nullptr);
    EXPECT_EQ(NameHashTable::newest(old), renamed);
    // The old name is free again: entering it makes a new entry.
    EXPECT_EQ(table.find("Cube"), nullptr);
    NameHashEntry* fresh = table.findOrInsert("Cube", &memberB);
    EXPECT_NE(fresh, old);

    // A second rename extends the chain; the forwarding link keeps each newer entry alive.
    ASSERT_EQ(table.rename(renamed, "Crate"), 0);
    EXPECT_EQ(NameHashTable::newest(old)->value(), &memberA);
    EXPECT_STREQ(NameHashTable::newest(old)->name(), "Crate");
    EXPECT_EQ(table.rename(table.find("Crate"), "Crate"), 0);  // same name: nothing changes
    EXPECT_STREQ(NameHashTable::newest(old)->name(), "Crate");

    // Dropping the holders of the old entry frees the chain except what others hold.
    NameHashEntry* crate = table.findAndRetain("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->refCount(), 2);  // the link from "Box" and this holder
    table.release(old);
    table.release(old);
    EXPECT_EQ(table.find("Box"), nullptr);
    EXPECT_EQ(table.find("Crate"), crate);
    EXPECT_EQ(crate->refCount(), 1);
    table.release(crate);
    EXPECT_EQ(table.find("Crate"), nullptr);
    table.release(fresh);
    EXPECT_EQ(table.entryCount(), 0);
}

TEST(NameHashTable, RenameOntoAnAwaitedNameBindsIt) {
    // Handles may name a member before it exists; a rename to that name gives them the member.
    NameHashTable table;
    NameHashEntry* awaited = table.findOrInsert("Later", nullptr);
    NameHashEntry* member = table.findOrInsert("Now", &memberA);
    table.rename(member, "Later");
    EXPECT_EQ(awaited->value(), &memberA);
    EXPECT_EQ(awaited->refCount(), 2);
    table.release(member);
    table.release(awaited);
    EXPECT_EQ(table.entryCount(), 0);
}

TEST(NameHashTable, ConcurrentFindOrInsertFromAnOpenMPLoop) {
    // Few buckets to start with: the table grows several times while other threads look up.
    NameHashTable table(61);
    constexpr int kNames = 400;
    constexpr int kRounds = 20;
    std::vector<NameHashEntry*> seen(size_t(kNames * kRounds));
#pragma omp parallel for num_threads(8) schedule(dynamic, 7)
    for (int i = 0; i < kNames * kRounds; ++i) {
        std::string name = "member." + std::to_string(i % kNames);
        seen[size_t(i)] = table.findOrInsert(name.c_str(), nullptr);
        // Lookups run beside the inserts of other threads.
        EXPECT_EQ(table.find(name.c_str()), seen[size_t(i)]);
    }
    EXPECT_EQ(table.entryCount(), kNames);
    for (int i = 0; i < kNames * kRounds; ++i) {
        // Every thread got the one entry of its name.
        EXPECT_EQ(seen[size_t(i)], seen[size_t(i % kNames)]);
    }
    for (int i = 0; i < kNames; ++i)
        EXPECT_EQ(seen[size_t(i)]->refCount(), kRounds);
#pragma omp parallel for num_threads(8)
    for (int i = 0; i < kNames * kRounds; ++i)
        table.release(seen[size_t(i)]);
    EXPECT_EQ(table.entryCount(), 0);
}

}  // namespace
