// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/PlainText.h"

#include <QTextDocument>

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;
constexpr char16_t kWordJoiner = 0x2060;

bool isIsolateMark(char16_t c) {
    return c >= 0x2066 && c <= 0x2069;
}

// Embeddings, overrides and isolates: what reorders the text after it.
bool isDirectionMark(char16_t c) {
    return (c >= 0x202a && c <= 0x202e) || isIsolateMark(c);
}

} // namespace

QString PlainLine(const QString &text) {
    QString line = text;
    for (QChar &c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return line;
}

QString IsolatedField(const QString &text) {
    QString field = PlainLine(text);
    field.removeIf([](QChar c) { return isIsolateMark(c.unicode()); });
    return QChar(kFirstStrongIsolate) + field + QChar(kPopDirectionalIsolate);
}

QString IsolatedWhereNeeded(const QString &text) {
    const QString line = PlainLine(text);
    for (QChar c : line) {
        if (isDirectionMark(c.unicode()))
            return IsolatedField(line);
    }
    return line;
}

QString PlainTip(const QString &text) {
    QString tip = PlainLine(text);
    if (!Qt::mightBeRichText(tip))
        return tip;
    for (qsizetype i = tip.size() - 1; i >= 0; --i) {
        if (tip.at(i) == QLatin1Char('<') || tip.at(i) == QLatin1Char('&'))
            tip.insert(i + 1, QChar(kWordJoiner));
    }
    return tip;
}
