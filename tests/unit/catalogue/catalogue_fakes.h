#pragma once
// In-memory stand-ins for what the catalogue talks to (the ROM selector and
// status bar; the log pane and message boxes are the shared ones), a program
// folder with definition files, and a catalogue wired to them.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/definition_line.h"
#include "catalogue/definition_record.h"
#include "../../support/applied_effects.h"
#include "../../support/fake_log.h"
#include "../../support/scripted_messages.h"
#include "../../support/unexpected_box_failure.h"
#include "../../support/temp_folder.h"
#include "store/binary_list_file.h"

namespace vantrel::catalogue_test {

using Log = fakes::FakeLog;
using Box = fakes::ScriptedMessages::Kind;

// Acts like the combo box: new items leave nothing selected.
class View : public CatalogueView {
 public:
  void SetRomItems(const TextList& displayNames) override {
    items = displayNames;
    itemIndex = -1;
  }
  void SetRomItemIndex(int index) override { itemIndex = index; }
  void SetStatusPanel(int panel, std::string_view text) override { panels.at(static_cast<std::size_t>(panel)) = text; }
  void SetButtsEnabled() override { ++buttonUpdates; }

  TextList items;
  int itemIndex = -1;
  std::array<std::string, kStatusPanelTexts> panels{};
  int buttonUpdates = 0;
};

// A record of the 14 fields from its ROM name, model and ROM start; the rest
// as the edit dialog writes a plain definition.
inline std::string Record(std::string_view name, std::string_view model, std::string_view romStart = "0",
                          std::string_view note = "") {
  return std::string(name) + "~" + std::string(model) + "~" + std::string(romStart) + "~400~0~10~0~0~230~-1~" +
         std::string(note) + "~0~0~0~";
}

// A definition as its file holds it, and back.
inline DefinitionRecord Def(std::string_view line) { return DefinitionOfLine(line); }
inline DefinitionList Defs(const TextList& lines) {
  DefinitionList list;
  for (const std::string& line : lines) list.push_back(Def(line));
  return list;
}
inline TextList Lines(const DefinitionList& list) {
  TextList lines;
  for (const DefinitionRecord& record : list) lines.push_back(DefinitionLine(record));
  return lines;
}

struct Rig {
  fixtures::TempFolder folder;
  Log log;
  fakes::ScriptedMessages messages;
  View view;
  Catalogue catalogue{folder.WithSeparator(), view};
  fakes::AppliedEffects effects{log, messages};

  Rig() { fakes::FailTestOnUnexpectedBox(messages); }
  // Delete as the window runs it: the question first, then the answer.
  bool Delete() {
    const std::optional<std::string> question = catalogue.DeleteQuestion();
    const bool yes = question && messages.ConfirmYesNo(*question);
    return effects.Applied(catalogue.DeleteSelected(yes, effects.out));
  }

  void WriteList(std::string_view fileName, const TextList& lines) const {
    fixtures::WriteBytes(folder.File(fileName), EncodeBinaryList(lines));
  }
  void WriteDefinition(std::string_view record) const {
    WriteList(CalcIdModel(Def(record), bHyphen) + ".rdf", {std::string(record)});
  }
  TextList ReadList(std::string_view fileName) const {
    TextList lines;
    LoadBinaryFile(folder.File(fileName), lines);
    return lines;
  }
  void Start() {
    catalogue.LoadRomsFile(effects.out);
    catalogue.LoadSortOrderList();
    effects.Apply();
  }
  // The catalogue as the next run of the program finds it: the start-up
  // loads everything afresh.
  static void Restart(Rig& rig) {
    rig.view = View{};
    rig.Start();
  }
};

}  // namespace vantrel::catalogue_test
