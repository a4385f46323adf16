/*
 * Turns a definition's file ident into a path in the program folder only after checking that the
 * ident names a single entry there, and lists, reads, writes, compares and deletes the catalogue
 * files. Every function takes the folder text as given and shares no state. A definition file is
 * read back as its first line only, and it is written whole through WriteFileAtomically as a
 * binary list holding that one line.
 */
#include "catalogue/catalogue_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "catalogue/definition_line.h"
#include "platform/atomic_file.h"
#include "store/binary_list_file.h"

namespace vantrel {
namespace fs = std::filesystem;

// Refusing "." and ".." and every separator keeps sFilePath + ident + extension inside the folder;
// "../x", for example, holds '/' and is refused.
bool IsSafeFileIdent(std::string_view ident) {
  if (ident.empty() || ident == "." || ident == "..") return false;
#if defined(_WIN32)
  // The length is given explicitly because a plain char-pointer constructor would stop at the
  // embedded NUL and drop it from the set. On Windows a colon is refused too, since a name such as
  // "C:x" is drive-relative.
  constexpr std::string_view kForbidden("/\\:\0", 4);
#else
  constexpr std::string_view kForbidden("/\\\0", 3);
#endif
  return ident.find_first_of(kForbidden) == std::string_view::npos;
}

// No separator is inserted, so the folder must already end with one: "dir/" + "AB-67" + ".rdf"
// gives "dir/AB-67.rdf".
std::optional<std::string> CatalogueFilePath(const std::string& sFilePath, std::string_view ident,
                                             std::string_view extension) {
  if (!IsSafeFileIdent(ident)) return std::nullopt;
  std::string path = sFilePath;
  path.append(ident).append(extension);
  return path;
}

// An empty folder prefix yields the bare file name.
std::optional<std::string> DefinitionFileName(const DefinitionRecord& record) {
  return CatalogueFilePath("", CalcIdModel(record, bHyphen), kDefinitionExtension);
}

std::optional<std::string> DefinitionFilePath(const std::string& sFilePath, const DefinitionRecord& record) {
  return CatalogueFilePath(sFilePath, CalcIdModel(record, bHyphen), kDefinitionExtension);
}

std::optional<std::string> ComparisonFilePath(const std::string& sFilePath, const DefinitionRecord& record) {
  return CatalogueFilePath(sFilePath, CalcIdModel(record, bHyphen), kComparisonExtension);
}

void GetDirectoryFiles(const std::string& sFilePath, TextList& dirList) {
  GetDirectoryFiles(sFilePath, kDefinitionExtension, dirList);
}

void GetDirectoryFiles(const std::string& sFilePath, std::string_view extension, TextList& dirList) {
  dirList.clear();
  std::error_code error;
  // An empty folder text lists the current directory.
  const fs::path folder = sFilePath.empty() ? fs::path(".") : fs::path(sFilePath);
  fs::directory_iterator entries(folder, error);
  if (error) return;
  // Increment takes an error_code, so iteration reports failures instead of throwing.
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) {
      dirList.clear();  // a listing that fails half way counts as failed
      return;
    }
    std::string name = entries->path().filename().string();
    // The size test drops a file named only ".rdf", which has no ident.
    if (name.size() <= extension.size() || name.front() == '.') continue;  // hidden
    if (!name.ends_with(extension)) continue;
    std::error_code typeError;
    // The entry's status follows links, so a link to a plain file is listed; a status error counts
    // as not a plain file.
    if (!entries->is_regular_file(typeError)) continue;  // no folders, FIFOs or devices
    dirList.push_back(std::move(name));
  }
  // Sorting makes the start-up load order depend on names, not on the order the directory returns
  // them.
  std::sort(dirList.begin(), dirList.end());
}

// With a two-character model, "AB-67" (n=5) has '-' at n-3=2; with a three-character model,
// "AB-567" (n=6) has '-' at n-4=2. Either match returns true.
bool HasFileIdentForm(std::string_view baseName) {
  const std::size_t n = baseName.size();
  return (n >= 3 && baseName[n - 3] == '-') || (n >= 4 && baseName[n - 4] == '-');
}

std::optional<DefinitionRecord> ReadDefinitionRecord(const TextList& fileLines) {
  // The size limit is checked before parsing, and any lines after the first are ignored.
  if (fileLines.empty() || fileLines.front().size() > kMaxDefinitionRecordBytes) return std::nullopt;
  return ReadDefinitionLine(fileLines.front());
}

bool WriteDefinitionFile(const std::string& sFilePath, const std::string& fileName, const DefinitionRecord& record,
                         std::string& reason) {
  return WriteFileAtomically(sFilePath + fileName, EncodeBinaryList(TextList{DefinitionLine(record)}), reason);
}

bool WriteDefinitionFile(const std::string& sFilePath, const DefinitionRecord& record) {
  const std::optional<std::string> fileName = DefinitionFileName(record);
  std::string reason;
  // An unsafe ident writes nothing, and the failure reason is discarded.
  return fileName && WriteDefinitionFile(sFilePath, *fileName, record, reason);
}

bool SameFile(const std::string& path, const std::string& other) {
  // Identical text counts as one file even when nothing exists there; otherwise fs::equivalent
  // needs both paths to exist, and any error gives false.
  if (path == other) return true;
  std::error_code error;
  return fs::equivalent(path, other, error) && !error;
}

bool DeleteCatalogueFile(const std::string& path) {
  std::error_code error;
  // symlink_status judges a link itself rather than its target, so removing a link leaves the
  // target untouched; a folder is refused.
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status) || fs::is_directory(status)) return false;
  return fs::remove(path, error) && !error;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  // A status error counts as not existing.
  return fs::exists(path, error);
}

}  // namespace vantrel
