// The demo catalogue that the run script seeds: it loads without an error,
// shows different models, one definition with RAM and one with a bank
// switch, and every definition passes the edit dialog's checks unchanged.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "catalogue/chip_check.h"
#include "catalogue_fakes.h"

#ifdef VANTREL_DEMO_CATALOGUE

namespace vantrel {
namespace {

using catalogue_test::Rig;

TEST(DemoCatalogue, LoadsWholeAndPassesTheDialogsChecks) {
  Rig rig;
  for (const auto& entry : std::filesystem::directory_iterator(VANTREL_DEMO_CATALOGUE)) {
    std::filesystem::copy_file(entry.path(), rig.folder.Path() / entry.path().filename());
  }
  rig.Start();
  EXPECT_TRUE(rig.log.lines.empty());
  EXPECT_TRUE(rig.messages.shown.empty());
  const DefinitionList& records = rig.catalogue.romDataList();
  ASSERT_GE(records.size(), 3u);
  ASSERT_LE(records.size(), 4u);

  std::set<std::string> models;
  bool withRam = false;
  bool withBankSwitch = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string line = DefinitionLine(records[i]);
    models.insert(records[i].calcModel);
    withRam |= records[i].ramSize.Value() > 0;
    withBankSwitch |= records[i].initBS.Text() == "-1";
    ChipFields fields = ChipFieldsFromRecord(records[i]);
    EXPECT_TRUE(CheckData(fields, records, static_cast<int>(i)).Passed()) << line;
    EXPECT_EQ(DefinitionLine(ChipRecord(fields)), line) << "stored as the dialog writes it";
  }
  EXPECT_EQ(models.size(), records.size());
  EXPECT_TRUE(withRam);
  EXPECT_TRUE(withBankSwitch);
}

}  // namespace
}  // namespace vantrel

#endif
