// Handle tables: kinds, stale handles, the slot limit.
#include "platform/core/HandleTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plt::HandleTable;
using plt::ObjectKind;

struct Thing {
    int value = 0;
};

TEST(HandleTable, HandlesCarryTheirKindAndStayStaleLong)
{
    HandleTable<Thing, ObjectKind::Brush> brushes;
    HandleTable<Thing, ObjectKind::Pen> pens;
    std::uint16_t first = brushes.insert(std::make_unique<Thing>(Thing{1}));
    ASSERT_NE(first, 0);
    EXPECT_EQ(plt::kindOfHandle(first), ObjectKind::Brush);
    EXPECT_EQ(pens.get(first), nullptr) << "a handle of another kind";
    EXPECT_EQ(brushes.get(0), nullptr);
    ASSERT_NE(brushes.remove(first), nullptr);
    EXPECT_EQ(brushes.get(first), nullptr);
    EXPECT_EQ(brushes.remove(first), nullptr) << "removed twice";

    // Thousands of objects made and deleted later, the stale handle still names nothing.
    for (int i = 0; i < 4000; ++i)
        brushes.remove(brushes.insert(std::make_unique<Thing>()));
    EXPECT_EQ(brushes.get(first), nullptr);
    EXPECT_EQ(brushes.live(), 0u);
}

TEST(HandleTable, AFullTableRefusesThenReusesTheOldestSlot)
{
    HandleTable<Thing, ObjectKind::Region> table;
    std::vector<std::uint16_t> handles;
    for (unsigned i = 0; i < HandleTable<Thing, ObjectKind::Region>::kMaxSlots; ++i)
        handles.push_back(table.insert(std::make_unique<Thing>()));
    EXPECT_NE(handles.back(), 0);
    EXPECT_EQ(table.insert(std::make_unique<Thing>()), 0) << "no slot left";
    table.remove(handles[10]);
    table.remove(handles[3]);
    EXPECT_EQ(table.insert(std::make_unique<Thing>()), handles[10]) << "freed first, reused first";
    EXPECT_EQ(table.live(), std::size_t(table.kMaxSlots) - 1);
}

} // namespace
