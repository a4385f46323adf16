// The stored order of the catalogue: applied at start, written after changes.

#include "catalogue/order_file.h"

#include <gtest/gtest.h>

#include "catalogue_fakes.h"

namespace vantrel {
namespace {

using catalogue_test::Def;
using catalogue_test::Record;
using catalogue_test::Rig;

// Each case loads records in the listed order, applies a stored list of ROM names and compares the
// resulting "name model" texts, covering records missing from the list, unknown names, a name
// shared by two records, a repeated name and letter case.
TEST(StoredOrder, Cases) {
  struct Case {
    const char* what;
    TextList loaded;  // ROM name and model of each record, in load order
    TextList order;
    TextList expected;
  };
  const std::vector<Case> cases = {
      {"unnamed definitions come last", {"AAA 67", "BBB 67", "CCC 21"}, {"BBB", "AAA"}, {"BBB 67", "AAA 67", "CCC 21"}},
      {"unknown names are skipped", {"AAA 67", "BBB 67"}, {"ZZZ", "BBB", "AAA"}, {"BBB 67", "AAA 67"}},
      {"a shared name takes its places in load order", {"XXX 21", "AAA 67", "XXX 67"}, {"XXX", "AAA", "XXX"},
       {"XXX 21", "AAA 67", "XXX 67"}},
      {"a name named twice for one record counts once", {"AAA 67", "BBB 67"}, {"BBB", "BBB", "AAA"}, {"BBB 67", "AAA 67"}},
      {"an empty order keeps the load order", {"AAA 67", "BBB 67"}, {}, {"AAA 67", "BBB 67"}},
      {"names are exact", {"AAA 67", "aaa 67"}, {"aaa"}, {"aaa 67", "AAA 67"}},
  };
  for (const Case& c : cases) {
    DefinitionList records;
    // Each item is split at its first space, so "AAA 67" gives ROM name "AAA" and model "67".
    for (const std::string& item : c.loaded) records.push_back(Def(Record(item.substr(0, item.find(' ')), item.substr(item.find(' ') + 1))));
    TextList names;
    // StoredOrder returns indexes into records, not records, so the texts are rebuilt with
    // CalcIdModel in that order.
    for (const std::size_t index : StoredOrder(records, c.order)) names.push_back(CalcIdModel(records[index], bSpace));
    EXPECT_EQ(names, c.expected) << c.what;
  }
}

TEST(LoadSortOrderList, FillsTheSelectorInStoredOrderWithNothingSelected) {
  Rig rig;
  rig.WriteDefinition(Record("AAA", "67"));
  rig.WriteDefinition(Record("BBB", "67"));
  rig.WriteDefinition(Record("CCC", "21"));
  // The list names only BBB and AAA, so CCC has to follow them.
  rig.WriteList("vnklodr.dat", {"BBB", "AAA"});
  rig.Start();
  EXPECT_EQ(rig.view.items, (TextList{"BBB 67", "AAA 67", "CCC 21"}));
  EXPECT_EQ(rig.view.itemIndex, -1);
  // Both the view and the catalogue report -1, so applying the order must not pick a record.
  EXPECT_EQ(rig.catalogue.ItemIndex(), -1);
}

TEST(LoadSortOrderList, MissingOrUnreadableOrderFileKeepsTheLoadOrder) {
  // The file is first absent, then holds bytes that do not read as a list. Both runs must give the
  // same order and an empty log.
  for (const bool damaged : {false, true}) {
    Rig rig;
    rig.WriteDefinition(Record("BBB", "67"));
    rig.WriteDefinition(Record("AAA", "67"));
    if (damaged) fixtures::WriteBytes(rig.folder.File("vnklodr.dat"), "garbage");
    rig.Start();
    EXPECT_EQ(rig.view.items, (TextList{"AAA 67", "BBB 67"}));
    EXPECT_TRUE(rig.log.lines.empty());
  }
}

TEST(SaveOrderList, WritesTheRomNamesInOrderOnePerDefinition) {
  Rig rig;
  rig.WriteDefinition(Record("XXX", "67"));
  rig.WriteDefinition(Record("XXX", "21"));
  rig.WriteDefinition(Record("AAA", "67"));
  rig.Start();
  rig.catalogue.SaveOrderList();
  // One line per definition, so XXX, shared by two definitions, is written twice.
  EXPECT_EQ(rig.ReadList("vnklodr.dat"), (TextList{"AAA", "XXX", "XXX"}));
}

TEST(SaveOrderList, EmptyCatalogueGivesAFileWithNoLines) {
  Rig rig;
  rig.catalogue.SaveOrderList();
  // The list is seeded with a line, so an empty result shows the file read back as zero lines
  // rather than being left untouched.
  TextList lines{"stale"};
  EXPECT_TRUE(LoadBinaryFile(rig.folder.File("vnklodr.dat"), lines));
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace vantrel
