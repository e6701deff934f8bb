// The entry of an input file: its path typed by hand, or chosen with the
// "..." button beside it in the system's file dialog "Popis datoteka",
// which starts where the path in the field points (the input directory
// when the window opens) and offers text files, registry files and every
// file. A chosen path replaces the field's text; a cancelled dialog leaves
// it as it was. The window reads the field as it reads any other, so a
// typed path and a chosen one work the same.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

class QPushButton;
class QWidget;

namespace kdm::ui {

class RecordForm;

inline constexpr const char* kFileDialogTitle = "Popis datoteka";

// The dialog's filters, in their order.
QStringList inputFileFilters();

// The dialog over `parent`, starting at `start`: a directory, or a file
// (its directory, with the file chosen). The chosen path without trailing
// blanks, or an empty text when the dialog was cancelled.
QString chooseInputFile(QWidget* parent, const QString& start);

// Puts the "..." button right after the entry of `field` in `form` (and
// next to it in the order of the Tab key) and registers the entry under
// "Ulazna datoteka", the name the core sends the cursor to when the file
// cannot be taken over.
QPushButton* addFileChooser(RecordForm& form, const std::string& field);

}  // namespace kdm::ui
