/*
 * Gives the core the program folder as an absolute native path with a trailing separator, and the
 * local time with its offset from UTC.
 */
#include "platform/qt/program_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace vantrel {

std::string FolderWithSeparator(const QString& folder) {
  return QFile::encodeName(QDir::toNativeSeparators(QDir(folder).absolutePath()) + QDir::separator()).toStdString();
}

LocalTime CurrentLocalTime() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  // offsetFromUtc is in seconds, so UTC+2 becomes 120 minutes.
  return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), now.offsetFromUtc() / 60};
}

}  // namespace vantrel
