#include "microcode/microcode.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/definition_record.h"
#include "store/binary_list_file.h"

namespace vantrel {

SelectedRom SelectedRom::FromRecord(std::string_view record) {
  return {CalcIdModel(record, bHyphen), CalcIdModel(record, bSpace), GTW(record, rdCalcModel),
          StrToHexDef(GTW(record, rdROMstart), 0)};
}

std::optional<std::string> Microcode::ComparisonFileName(std::string_view sFileIdent) const {
  return CatalogueFilePath(sFilePath, sFileIdent, kComparisonExtension);
}

bool Microcode::buildFile(std::string_view sCalc, bool bProgMode, std::string_view sFileIdent) {
  compList.clear();
  if (!LoadOpcodeTable(sCalc)) return false;
  return LoadComparisonData(bProgMode, sFileIdent);
}

bool Microcode::LoadOpcodeTable(std::string_view sCalc) {
  TextList records;
  if (!LoadBinaryFile(sFilePath + kCodesFileName, records)) {
    messages_.ShowMessage(kFailedToLoadCodes);
    return false;
  }
  DeleteComments(records);
  try {
    aOpCodes = BuildOpcodeTable(records, sCalc);
  } catch (const CodesFileError& error) {
    // Ends the command that asked for the table here, not in the toolkit's
    // event handling it was called from.
    messages_.ShowError(error.what());
    return false;
  }
  return true;
}

bool Microcode::LoadComparisonData(bool bProgMode, std::string_view sFileIdent) {
  const std::optional<std::string> fileName = ComparisonFileName(sFileIdent);
  if (fileName && LoadBinaryFile(*fileName, compList)) return true;
  compList.clear();
  if (bProgMode) return messages_.ConfirmYesNo(kComparisonMissingRead);
  messages_.ShowInformation(kComparisonMissingList);
  return false;
}

void Microcode::CreateComparisonFile(std::string_view sFileIdent) {
  log_.AppendLine(kUpdatingComparison);
  const std::optional<std::string> fileName = ComparisonFileName(sFileIdent);
  if (fileName && SaveBinaryFile(*fileName, comparisonList)) {
    AddResultText(log_, iresOk);
  } else {
    AddResultText(log_, iresFail);
    messages_.ShowMessage(kFailedToSaveComparison);
  }
  log_.AppendLine("");
}

}  // namespace vantrel
