// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopEntry.h"

#include <algorithm>

namespace {

bool isReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

bool escapedInQuotes(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\');
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

} // namespace

QString DesktopExecQuoteArgument(const QString &argument) {
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const bool needsQuotes = text.isEmpty() || std::any_of(text.cbegin(), text.cend(), isReserved);
    if (!needsQuotes)
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : std::as_const(text)) {
        if (escapedInQuotes(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QString DesktopEntryExec(const QString &program, const QString &fieldCode) {
    return DesktopEntryEscapeString(DesktopExecQuoteArgument(program) + QLatin1Char(' ') + fieldCode);
}

QString DesktopEntryEscapeString(const QString &value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::optional<QString> DesktopEntryUnescapeString(const QString &value) {
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\')) {
            text += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i].unicode()) {
        case '\\':
            text += QLatin1Char('\\');
            break;
        case 's':
            text += QLatin1Char(' ');
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

std::optional<QStringList> DesktopEntryExecArguments(const QString &value) {
    const std::optional<QString> unescaped = DesktopEntryUnescapeString(value);
    if (!unescaped)
        return std::nullopt;
    const QString &text = *unescaped;
    QStringList arguments;
    QString current;
    bool inArgument = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isBlank(c)) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == QLatin1Char('"')) {
            // A quoted run; a backslash escapes only the four characters the rules name.
            for (++i;; ++i) {
                if (i == text.size())
                    return std::nullopt;
                const QChar q = text[i];
                if (q == QLatin1Char('"'))
                    break;
                if (q == QLatin1Char('\\') && i + 1 < text.size() && escapedInQuotes(text[i + 1]))
                    current += text[++i];
                else
                    current += q;
            }
        } else if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            // Outside quotes launchers read a backslash as a shell does.
            current += text[++i];
        } else {
            current += c;
        }
    }
    if (inArgument)
        arguments.append(current);
    for (QString &argument : arguments) {
        const bool fieldCode =
            argument.size() == 2 && argument[0] == QLatin1Char('%') && argument[1] != QLatin1Char('%');
        if (!fieldCode)
            argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return arguments;
}
