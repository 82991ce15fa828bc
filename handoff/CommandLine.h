// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The command-line text that the entry point keeps, built from the process's
// arguments after the program's name. Relative paths are made absolute against
// the starting process's own folder, since the running player's folder differs.
// A URL ("scheme://…", or "scheme:…" where no such file is) stays as it is,
// except a file URL of this computer, which becomes its path with its %-escapes
// decoded.
// An argument holding a space is wrapped in double quotes, so the receiver's
// quote rule gives it back whole; arguments are joined by single spaces.
QString BuildCommandLine(const QStringList &arguments, const QString &workingDirectory);

// The arguments made absolute, as exact paths that the receiver takes as they
// stand (a path may itself hold a double quote, which no quoting could carry):
// one argument alone, several joined by NUL, which no path can hold. Empty
// without arguments.
QString ExactPathArgument(const QStringList &arguments, const QString &workingDirectory);
// The paths of an exact text, in their order.
QStringList SplitExactPaths(const QString &text);

// The arguments of an exact text that name a URL the player refuses, each with
// why (UrlRefusal): kept as they stand, so the running player refuses them too.
struct RefusedArgument {
    QString argument;
    QString reason;
};
QList<RefusedArgument> RefusedArguments(const QString &exactPaths);

// The receiver's quote rule: with a double quote in the text, what follows the
// first one, cut before the next one if there is one; without, the whole text.
QString StripCommandLineQuotes(const QString &text);

// The hand-off message's second parameter when its text is exact paths.
constexpr qintptr kHandOffExactPath = 1;

// The paths a start was given: every argument after the program's name, taken
// as a path even when it looks like an option (a first "--" is dropped), its
// bytes kept exactly (PathBytes.h).
QStringList PathArguments(int argc, char **argv);

// A lone "--help" or "--version" asks for the usage or the version, and
// nothing is opened or handed over. Beside other arguments, or after "--",
// they are paths like any other.
enum class CommandLineRequest { Open, Help, Version };
CommandLineRequest RequestFromArguments(int argc, char **argv);

// Sets CommandLine and CommandLinePath from the process's arguments and current
// folder. The launcher and the player module each have their own copy of them,
// and each sets it here.
void SetCommandLineFromArguments(int argc, char **argv);

extern QString CommandLine;
extern quint32 CommandLineMessage;
// Set when there are arguments: their exact paths (see ExactPathArgument).
extern QString CommandLinePath;

// What this process hands to the running player: its exact paths when it has
// arguments, else the command line (both empty without arguments).
struct HandOffText {
    QString text;
    bool exactPath = false;
};
HandOffText CommandLineHandOffText();
