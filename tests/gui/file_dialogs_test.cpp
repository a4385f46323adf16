// The open dialog of the program: the real QFileDialog with the settings it is
// given, and the script that answers it in tests.

#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include "gui_support.h"
#include "platform/qt/qt_file_dialogs.h"

namespace vantrel {
namespace {

// The filter string holds Description|pattern pairs, which the real dialog is expected to turn
// into the "Description (pattern)" entries compared in the first test.
const OpenDialogSettings kHexDialog{"*.hex", "hex", "HEX Files|*.hex|All Files|*.*", true, true};

}  // namespace

class FileDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // The file is created beforehand because the dialog is expected in ExistingFile mode, which lets
  // the user pick only a file that exists.
  void realDialogOffersHexFilesAndGivesThePathChosen() {
    gui_test::ProgramFolder folder;
    folder.CreateFile(QStringLiteral("new.hex"));
    QWidget owner;
    QtFileDialogs dialogs(&owner);
    QStringList filters;
    QString suffix;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    // The callback runs while the modal dialog is open; it records the settings before answering,
    // because the dialog is gone once OpenFile returns.
    gui_test::WhenModalOpens<QFileDialog>([&](QFileDialog& dialog) {
      filters = dialog.nameFilters();
      suffix = dialog.defaultSuffix();
      mode = dialog.fileMode();
      dialog.selectFile(folder.FilePath(QStringLiteral("new.hex")));
      static_cast<QDialog&>(dialog).accept();  // public in QDialog
    });
    // OpenFile blocks until the callback accepts, then gives the selected path.
    const std::optional<std::string> chosen = dialogs.OpenFile(kHexDialog);

    QCOMPARE(filters, (QStringList{QStringLiteral("HEX Files (*.hex)"), QStringLiteral("All Files (*.*)")}));
    QCOMPARE(suffix, QStringLiteral("hex"));
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QVERIFY(chosen);
    QCOMPARE(QString::fromStdString(*chosen), folder.FilePath(QStringLiteral("new.hex")));
  }

  void realDialogCancelledGivesNothing() {
    QWidget owner;
    QtFileDialogs dialogs(&owner);
    // Rejecting the dialog makes OpenFile return an empty optional rather than a path.
    gui_test::WhenModalOpens<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    QVERIFY(!dialogs.OpenFile(kHexDialog));
  }

  // Between Begin and End, OpenFile takes its answers from the script in the order they were
  // queued and opens no dialog.
  void scriptAnswersInAdvanceAndRecordsADialogItDidNotExpect() {
    QtFileDialogs dialogs(nullptr);
    FileDialogScript::Begin();
    FileDialogScript::ExpectFile("/some/where.hex");
    FileDialogScript::ExpectCancel();
    QCOMPARE(dialogs.OpenFile(kHexDialog), std::optional<std::string>("/some/where.hex"));
    // The queued cancel comes back as an empty optional, the same result as a rejected real
    // dialog.
    QCOMPARE(dialogs.OpenFile(kHexDialog), std::optional<std::string>());
    QCOMPARE(FileDialogScript::Unanswered(), 0);
    QVERIFY(FileDialogScript::Failures().empty());
    // With no answer left, a third call still gives nothing, and the script records it as one
    // failure.
    QVERIFY(!dialogs.OpenFile(kHexDialog));
    QCOMPARE(FileDialogScript::Failures().size(), std::size_t{1});
    // Shown counts all three calls, including the one nobody expected, each with the settings it
    // was given.
    QCOMPARE(FileDialogScript::Shown().size(), std::size_t{3});
    QCOMPARE(FileDialogScript::Shown()[0].filter, kHexDialog.filter);
    FileDialogScript::End();
  }
};

}  // namespace vantrel

VANTREL_GUI_TEST_MAIN(vantrel::FileDialogsTest)
#include "file_dialogs_test.moc"
