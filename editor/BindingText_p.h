// The binding's texts as the editor holds them: a program's QString or list
// as the editor's bytes, and back, and a dialog's bytes in the editor's form.
// Internal to the binding.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace sd {

// A program's text as the editor holds it: CR LF, as a line break comes from
// elsewhere, is the editor's one break.
std::string ToBytes(const QString& text);
QString ToQString(const std::string& bytes);
// A dialog's text in the form the editor's text has. The dialogs hold bytes
// of the code page that may have come from the user's typing or from the
// binding; read as the binding reads bytes and written back, a stray byte
// that would look like part of a stand-in becomes a character of its own.
std::string AsEditorBytes(const std::string& dialogBytes);
// A replacement as the editor will hold it: Qt makes a CR, alone or before
// a line feed, one line break, so the bytes that the search goes on from say
// so too.
std::string AsReplacement(const std::string& dialogBytes);
// A program's list as the dialogs' lists hold it, by their own rule for an
// entry (no line break), so that the state reads the same with or without
// the dialogs' windows.
std::vector<std::string> ToBytesList(const QStringList& list);
QStringList ToQStringList(const std::vector<std::string>& list);

} // namespace sd
