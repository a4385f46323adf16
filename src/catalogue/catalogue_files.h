#pragma once
// The files of the catalogue: one definition file "<file ident>.rdf" per
// definition, and the comparison data file "<file ident>.hfl" beside it, all
// in the program folder.
//
// A file ident is built from stored text, and a definition file may hold any
// text: a path is only ever formed from an ident that names a plain file in
// the program folder (see IsSafeFileIdent).

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/definition_record.h"
#include "platform/text_list.h"

namespace vantrel {

inline constexpr std::string_view kDefinitionExtension = ".rdf";
inline constexpr std::string_view kComparisonExtension = ".hfl";

// An ident that names a file in the program folder: not empty, not "." or
// "..", and without a path separator (nor a NUL).
bool IsSafeFileIdent(std::string_view ident);

// sFilePath + ident + extension, or nothing when the ident is not safe.
std::optional<std::string> CatalogueFilePath(const std::string& sFilePath, std::string_view ident,
                                             std::string_view extension);

// The name (without folder) of a definition's file, "<file ident>.rdf";
// nothing when the ident is not safe.
std::optional<std::string> DefinitionFileName(const DefinitionRecord& record);

// The definition file and the comparison data file of a definition, by its
// file ident; nothing when the ident is not safe.
std::optional<std::string> DefinitionFilePath(const std::string& sFilePath, const DefinitionRecord& record);
std::optional<std::string> ComparisonFilePath(const std::string& sFilePath, const DefinitionRecord& record);

// The names (with extension, without folder) of the plain, not hidden
// "*.rdf" files in the folder, sorted by name. Empty when the folder cannot
// be listed.
void GetDirectoryFiles(const std::string& sFilePath, TextList& dirList);
// The same for the files that end with `extension` (".hfl", ...).
void GetDirectoryFiles(const std::string& sFilePath, std::string_view extension, TextList& dirList);

// A base name of the file ident form: a "-" right before its last two or its
// last three characters (the model names have two or three).
bool HasFileIdentForm(std::string_view baseName);

// The longest definition record (the first line of its file) that loads:
// far above what the dialog writes, far below what would burden the listing.
inline constexpr std::size_t kMaxDefinitionRecordBytes = 4096;

// The definition of a definition file's lines: its first line as
// ReadDefinitionLine takes it (definition_line.h). Nothing when the file
// holds no line, its record is longer than kMaxDefinitionRecordBytes, or a
// check fails.
std::optional<DefinitionRecord> ReadDefinitionRecord(const TextList& fileLines);

// Writes the definition as the definition file `fileName` (a name from
// DefinitionFileName or the folder listing): one line, atomically. False when
// the write fails, with the reason (as WriteFileAtomically gives it).
bool WriteDefinitionFile(const std::string& sFilePath, const std::string& fileName, const DefinitionRecord& record,
                         std::string& reason);
// The same to the file of the definition's own ident; false when it is not safe.
bool WriteDefinitionFile(const std::string& sFilePath, const DefinitionRecord& record);

// Whether two paths name one file: the same text, or two names of one file
// that exists (a folder that ignores letter case, a link).
bool SameFile(const std::string& path, const std::string& other);

// Deletes a definition file; false when it was not there, is no file, or
// cannot be deleted.
bool DeleteCatalogueFile(const std::string& path);

bool FileExists(const std::string& path);

}  // namespace vantrel
