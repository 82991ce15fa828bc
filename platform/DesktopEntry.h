// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The Exec key of a desktop entry, by the Desktop Entry rules.
//
// Writing: an argument that holds a space, tab, newline or one of
// " ' \ > < ~ | & ; $ * ? # ( ) ` is put in double quotes, and inside them a
// backslash goes before ", `, $ and \; a literal "%" is doubled. The whole
// value is then escaped as a string value (\ as \\, newline, tab and carriage
// return as \n, \t, \r). A field code such as %f is an argument of its own
// and is never quoted.
//
// Reading does the reverse, as a launcher reads it.

// One argument as it stands in the Exec value before the string escape.
QString DesktopExecQuoteArgument(const QString &argument);

// The value of the Exec key as written in the file: the program, a blank,
// the field code.
QString DesktopEntryExec(const QString &program, const QString &fieldCode = QStringLiteral("%f"));

// String values of a desktop entry.
QString DesktopEntryEscapeString(const QString &value);
// nullopt for an unknown escape or a lone backslash at the end.
std::optional<QString> DesktopEntryUnescapeString(const QString &value);

// The arguments a launcher reads from an Exec value as it stands in the file:
// field codes stay as they are ("%f"), "%%" becomes "%". nullopt when the
// value is malformed (a bad escape, an unterminated quote).
std::optional<QStringList> DesktopEntryExecArguments(const QString &value);
