#pragma once
// Qt's file dialog as the program's open, save and folder dialogs show it: the name typed is the
// name taken, and a save asks its questions about it before the dialog closes.
#include <QFileDialog>
#include <QStringList>

class QLineEdit;

namespace vyro::dialogs {

class ByteNamesModel;

// The text of the question a save dialog asks before it creates `name` (a file name, no folder).
QString CreateQuestion(const QString& name);

class FileDialog : public QFileDialog {
 public:
  explicit FileDialog(QWidget* parent);

  // Save: whether the dialog asks before it replaces a file that exists, and before it creates
  // one that does not. Both are asked about the name the dialog hands back (with its default
  // suffix added), in the dialog, and No keeps the dialog up.
  void setSaveQuestions(bool askReplace, bool askCreate);

  // An open dialog: its list shows the files whose names are not UTF-8 too (byte_names_model.h),
  // and such a file chosen is handed back as its name's bytes (see chosenFiles).
  void listEveryName();

  // What the user chose. A dialog that takes one name reads the text typed as one name, double
  // quotes and all (Qt's own reading takes a text with double quotes for a list of quoted names,
  // and hands back another file); so does a dialog of several names when the text typed names a
  // file that exists. Otherwise Qt's own choice. A name that is not UTF-8 comes as
  // NameToQString makes it (base/file_names.h): QStringToName gives its bytes back.
  QStringList chosenFiles() const;

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QLineEdit* nameEdit() const;
  bool readsWholeText() const;
  QString typedPath() const;
  void acceptSave();
  void acceptTyped();
  void finish(const QStringList& files);
  bool askYes(const QString& text, bool warning, bool yesPreselected);
  void warn(const QString& text);
  void enterFolder(const QString& folder);

  bool askReplace_ = true;
  bool askCreate_ = false;
  ByteNamesModel* names_ = nullptr;  // owned by the dialog
};

}  // namespace vyro::dialogs
