// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop entry's Exec escaping for any executable path. Writing the
// path, then reading the value as a launcher does, must give the path and the
// field code back; the value must stay on its one line of the file; string
// escaping must undo itself; and any text read as an Exec value must not
// crash the reader. Where GLib is at hand it is the launcher: its key-file
// reading and shell-style splitting, then its field-code expansion.
#include "platform/DesktopEntry.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>

#ifdef ZENDREL_FUZZ_GLIB
#include <glib.h>
#endif

namespace {

#ifdef ZENDREL_FUZZ_GLIB
// argv as GLib's desktop-app-info code builds it from the Exec line of a file.
std::optional<QStringList> glibArguments(const QByteArray &execValue) {
    const QByteArray file = "[Desktop Entry]\nType=Application\nName=x\nExec=" + execValue + '\n';
    GKeyFile *keyFile = g_key_file_new();
    std::optional<QStringList> arguments;
    if (g_key_file_load_from_data(keyFile, file.constData(), gsize(file.size()), G_KEY_FILE_NONE, nullptr)) {
        gchar *exec = g_key_file_get_string(keyFile, "Desktop Entry", "Exec", nullptr);
        gint argc = 0;
        gchar **argv = nullptr;
        if (exec && g_shell_parse_argv(exec, &argc, &argv, nullptr)) {
            arguments.emplace();
            for (gint i = 0; i < argc; ++i)
                arguments->append(QString::fromUtf8(argv[i]));
            g_strfreev(argv);
        }
        g_free(exec);
    }
    g_key_file_free(keyFile);
    return arguments;
}

// The program argument after field-code expansion: "%%" is "%", any other field code would be replaced.
std::optional<QString> expandedProgram(const QString &argument) {
    QString out;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument[i] != QLatin1Char('%')) {
            out += argument[i];
            continue;
        }
        if (i + 1 >= argument.size() || argument[i + 1] != QLatin1Char('%'))
            return std::nullopt;
        out += QLatin1Char('%');
        ++i;
    }
    return out;
}
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Any text as it may stand in someone's file.
    (void)DesktopEntryExecArguments(QString::fromUtf8(bytes));
    (void)DesktopEntryUnescapeString(QString::fromUtf8(bytes));

    const QString text = QString::fromUtf8(bytes);
    FUZZ_CHECK(DesktopEntryUnescapeString(DesktopEntryEscapeString(text)) == text, fuzzShow(text));

    // A file name holds no NUL, and the executable's path is absolute.
    QByteArray name = bytes;
    name.replace('\0', "");
    const QString program = QLatin1Char('/') + QString::fromUtf8(name);
    const QString exec = DesktopEntryExec(program);
    FUZZ_CHECK(!exec.contains(QLatin1Char('\n')) && !exec.contains(QLatin1Char('\r')), fuzzShow(exec));
    const std::optional<QStringList> read = DesktopEntryExecArguments(exec);
    FUZZ_CHECK(read && *read == QStringList({program, QStringLiteral("%f")}),
               fuzzShow(program) + QStringLiteral(" written ") + fuzzShow(exec));

#ifdef ZENDREL_FUZZ_GLIB
    const std::optional<QStringList> launcher = glibArguments(exec.toUtf8());
    FUZZ_CHECK(launcher && launcher->size() == 2, QStringLiteral("GLib splits ") + fuzzShow(exec));
    FUZZ_CHECK(expandedProgram(launcher->at(0)) == program,
               fuzzShow(program) + QStringLiteral(" launched as ") + fuzzShow(launcher->at(0)));
    FUZZ_CHECK(launcher->at(1) == QLatin1String("%f"), fuzzShow(exec));
#endif
    return 0;
}
