// SPDX-License-Identifier: GPL-3.0-or-later
#include "handoff/CommandLine.h"

#include "platform/FileSystem.h"
#include "platform/MediaUrl.h"
#include "platform/ProgramArguments.h"

#include <QDir>

QString CommandLine;
quint32 CommandLineMessage = 0;
QString CommandLinePath;

namespace {

#ifdef Q_OS_WIN
// "C:\x", "C:/x", "\\server\share\x"; the player splits paths at "\" there.
bool isAbsolute(const QString &argument) {
    return QDir::isAbsolutePath(argument);
}
QString hostForm(const QString &path) {
    return QDir::toNativeSeparators(path);
}
#else
bool isAbsolute(const QString &argument) {
    return argument.startsWith(QLatin1Char('/'));
}
QString hostForm(const QString &path) {
    return path;
}
#endif

QString absoluteArgument(const QString &argument, const QString &workingDirectory) {
    // A URL is no path: it travels as it stands, but a file URL stands for its path.
    // A refused URL stays as it stands too, decoded nowhere: it is refused where it is opened.
    const QString local = LocalPathOfFileUrl(argument);
    if (!local.isEmpty())
        return hostForm(local);
    if (argument.isEmpty() || IsUrl(argument))
        return argument;
    if (isAbsolute(argument))
        return hostForm(argument);
    // Cleaned by its text alone, links untouched, so one file gives one recent entry.
    const QString path = hostForm(QDir::cleanPath(workingDirectory + QLatin1Char('/') + argument));
    // "file:a.mp3", "javascript:…": a URL by its form, unless a file of that name is here.
    if (HasUrlScheme(argument) && !FileExists(path))
        return argument;
    return path;
}

} // namespace

QString BuildCommandLine(const QStringList &arguments, const QString &workingDirectory) {
    QStringList parts;
    for (const QString &argument : arguments) {
        const QString path = absoluteArgument(argument, workingDirectory);
        parts.append(path.contains(QLatin1Char(' ')) ? QLatin1Char('"') + path + QLatin1Char('"') : path);
    }
    return parts.join(QLatin1Char(' '));
}

QString ExactPathArgument(const QStringList &arguments, const QString &workingDirectory) {
    QStringList paths;
    paths.reserve(arguments.size());
    for (const QString &argument : arguments)
        paths.append(absoluteArgument(argument, workingDirectory));
    return paths.join(QChar(0));
}

QStringList SplitExactPaths(const QString &text) {
    return text.split(QChar(0));
}

QList<RefusedArgument> RefusedArguments(const QString &exactPaths) {
    QList<RefusedArgument> refused;
    if (exactPaths.isEmpty())
        return refused;
    for (const QString &argument : SplitExactPaths(exactPaths)) {
        const QString reason = UrlRefusal(argument);
        if (!reason.isEmpty())
            refused.append({argument, reason});
    }
    return refused;
}

QStringList PathArguments(int argc, char **argv) {
    QStringList arguments = ProgramArguments(argc, argv);
    // Every argument is a path: nothing here is an option, and a first "--" only says so.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--"))
        arguments.removeFirst();
    return arguments;
}

CommandLineRequest RequestFromArguments(int argc, char **argv) {
    if (argc != 2)
        return CommandLineRequest::Open;
    if (qstrcmp(argv[1], "--help") == 0)
        return CommandLineRequest::Help;
    if (qstrcmp(argv[1], "--version") == 0)
        return CommandLineRequest::Version;
    return CommandLineRequest::Open;
}

void SetCommandLineFromArguments(int argc, char **argv) {
    const QStringList arguments = PathArguments(argc, argv);
    const QString workingDirectory = CurrentFolder();
    CommandLine = BuildCommandLine(arguments, workingDirectory);
    CommandLinePath = ExactPathArgument(arguments, workingDirectory);
}

HandOffText CommandLineHandOffText() {
    const bool exact = !CommandLinePath.isEmpty();
    return {exact ? CommandLinePath : CommandLine, exact};
}

QString StripCommandLineQuotes(const QString &text) {
    const qsizetype first = text.indexOf(QLatin1Char('"'));
    if (first < 0)
        return text;
    const QString rest = text.mid(first + 1);
    const qsizetype next = rest.indexOf(QLatin1Char('"'));
    return next < 0 ? rest : rest.left(next);
}
