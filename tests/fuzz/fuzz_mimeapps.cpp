// SPDX-License-Identifier: GPL-3.0-or-later
// The mimeapps.list line editor over any file. Input: one byte choosing the
// edit (set or remove) and the type, one byte giving the value's length, the
// value (a backup read back from the settings may hold anything: only its
// first line is written), then the
// file. What the edit writes must read back with the type set (or gone) and
// keep every other line in order; where GLib is at hand, a file GLib reads
// must still read after the edit, with every other value as it was. Taking
// the type as registering does and giving it back restores every byte.
#include "platform/MimeAppsList.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>

#ifdef ZENDREL_FUZZ_GLIB
#include <glib.h>
#include <map>
#endif

namespace {

const char *const kTypes[] = {"audio/mpeg",
                              "video/mpeg",
                              "audio/mp2",
                              "video/x-msvideo",
                              "video/quicktime",
                              "audio/x-wav",
                              "audio/midi",
                              "audio/x-aiff",
                              "audio/basic",
                              "audio/x-mpegurl",
                              "application/vnd.apple.mpegurl",
                              "audio/x-zendrel-mp1",
                              "audio/x-zendrel-mpa",
                              "audio/x-zendrel-rmi",
                              "audio/x-zendrel-lst",
                              "text/plain"};

QList<QByteArray> linesOf(const QByteArray &contents) {
    if (contents.isEmpty())
        return {};
    QList<QByteArray> lines = contents.split('\n');
    if (contents.endsWith('\n'))
        lines.removeLast();
    return lines;
}

// The lines that are not an entry of that type, wherever they stand.
QList<QByteArray> withoutType(const QList<QByteArray> &lines, const QByteArray &type) {
    QList<QByteArray> kept;
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        const bool comment = line.trimmed().startsWith('#');
        if (comment || eq < 0 || line.left(eq).trimmed() != type)
            kept.append(line);
    }
    return kept;
}

#ifdef ZENDREL_FUZZ_GLIB
using Values = std::map<std::pair<QByteArray, QByteArray>, QByteArray>;

// GLib's reading of the file, as its mime-apps code reads it; nullopt when it refuses the file.
std::optional<Values> glibValues(const QByteArray &contents) {
    GKeyFile *file = g_key_file_new();
    std::optional<Values> values;
    if (g_key_file_load_from_data(file, contents.constData(), gsize(contents.size()), G_KEY_FILE_NONE, nullptr)) {
        values.emplace();
        gchar **groups = g_key_file_get_groups(file, nullptr);
        for (gchar **group = groups; *group; ++group) {
            gchar **keys = g_key_file_get_keys(file, *group, nullptr, nullptr);
            for (gchar **key = keys; keys && *key; ++key) {
                gchar *value = g_key_file_get_value(file, *group, *key, nullptr);
                (*values)[{QByteArray(*group), QByteArray(*key)}] = QByteArray(value);
                g_free(value);
            }
            g_strfreev(keys);
        }
        g_strfreev(groups);
    }
    g_key_file_free(file);
    return values;
}

void checkWithGlib(const QByteArray &before, const QByteArray &after, const QByteArray &type,
                   const std::optional<QString> &expected) {
    if (before.contains('\0') || after.contains('\0'))
        return; // GLib reads a key file as C strings
    const std::optional<Values> old = glibValues(before);
    if (!old)
        return;
    const std::optional<Values> now = glibValues(after);
    FUZZ_CHECK(now.has_value(), QStringLiteral("GLib no longer reads ") + fuzzShow(after));
    const std::pair<QByteArray, QByteArray> ours{"Default Applications", type};
    for (const auto &[key, value] : *old) {
        if (key != ours) {
            // A last line's CR counts in GLib only while no line break follows it.
            FUZZ_CHECK(now->count(key) && now->at(key).trimmed() == value.trimmed(),
                       QStringLiteral("lost ") + fuzzShow(key.first + '/' + key.second) + QStringLiteral(" in ") +
                           fuzzShow(after));
        }
    }
    for (const auto &[key, value] : *now)
        FUZZ_CHECK(key == ours || old->count(key), QStringLiteral("new ") + fuzzShow(key.first + '/' + key.second));
    if (expected)
        FUZZ_CHECK(now->count(ours) && QString::fromUtf8(now->at(ours).trimmed()) == *expected, fuzzShow(after));
    else
        FUZZ_CHECK(!now->count(ours), fuzzShow(after));
}
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const bool remove = (data[0] & 1) != 0;
    const QByteArray type = kTypes[(data[0] >> 1) % std::size(kTypes)];
    const size_t valueSize = std::min<size_t>(data[1], size - 2);
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data) + 2, qsizetype(valueSize));
    const QByteArray before(reinterpret_cast<const char *>(data) + 2 + valueSize, qsizetype(size - 2 - valueSize));

    TMimeAppsList list(before);
    FUZZ_CHECK(list.Contents() == before, fuzzShow(before));
    if (remove)
        list.RemoveDefault(QString::fromLatin1(type));
    else
        list.SetDefault(QString::fromLatin1(type), value);
    const QByteArray after = list.Contents();

    // The edit reads back.
    const TMimeAppsList reread(after);
    // Only the value's first line is an entry's value.
    QByteArray firstLine = value.toUtf8();
    for (const char stop : {'\n', '\r', '\0'}) {
        if (firstLine.contains(stop))
            firstLine.truncate(firstLine.indexOf(stop));
    }
    const std::optional<QString> expected =
        remove ? std::nullopt : std::optional<QString>(QString::fromUtf8(firstLine.trimmed()));
    FUZZ_CHECK(reread.Default(QString::fromLatin1(type)) == expected,
               fuzzShow(value) + QStringLiteral(" in ") + fuzzShow(after));

    // Every other line stays, in order; a new group may come at the end.
    const QList<QByteArray> old = withoutType(linesOf(before), type);
    const QList<QByteArray> now = withoutType(linesOf(after), type);
    const QList<QByteArray> header{"[Default Applications]"};
    const QList<QByteArray> spacedHeader{"", "[Default Applications]"};
    FUZZ_CHECK(now == old || (!remove && (now == old + header || now == old + spacedHeader)),
               fuzzShow(before) + QStringLiteral(" became ") + fuzzShow(after));
    if (before.endsWith('\n'))
        FUZZ_CHECK(after.endsWith('\n'), fuzzShow(after));

    // Doing it again changes nothing.
    TMimeAppsList again(after);
    if (remove)
        again.RemoveDefault(QString::fromLatin1(type));
    else
        again.SetDefault(QString::fromLatin1(type), value);
    FUZZ_CHECK(again.Contents() == after, fuzzShow(after));

#ifdef ZENDREL_FUZZ_GLIB
    checkWithGlib(before, after, type, expected);
#endif

    // Registering's edit and its undo give back every byte, whatever the layout.
    const QString ours = QStringLiteral("zendrel-filetypes.desktop");
    if (!TMimeAppsList(before).Names(ours)) {
        for (const bool insert : {false, true}) {
            TMimeAppsList taken(before);
            const QList<QByteArray> lines = taken.EntryLines(QString::fromLatin1(type));
            taken.Take(QString::fromLatin1(type), ours, insert);
            FUZZ_CHECK(TMimeAppsList(taken.Contents()).Default(QString::fromLatin1(type)).value_or(ours) == ours,
                       fuzzShow(taken.Contents()));
            TMimeAppsList back(taken.Contents());
            back.GiveBack(QString::fromLatin1(type), lines, ours);
            back.RemoveTail(taken.AddedTail());
            FUZZ_CHECK(back.Contents() == before,
                       fuzzShow(before) + QStringLiteral(" came back as ") + fuzzShow(back.Contents()));
        }
    }
    return 0;
}
