// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target once on every file of its seed folder, without libFuzzer:
// linked with the normal compiler into the test suite, so that a target that
// no longer builds, or a seed that breaks one of its properties, fails a run.
// Usage: <target>_replay SEED_FOLDER
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]);
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "%s: no seed folder %s\n", argv[0], argv[1]);
        return 1;
    }
    const QFileInfoList seeds = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    if (seeds.isEmpty()) {
        std::fprintf(stderr, "%s: the seed folder %s holds no file\n", argv[0], argv[1]);
        return 1;
    }
    for (const QFileInfo &seed : seeds) {
        QFile file(seed.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], qPrintable(seed.filePath()),
                         qPrintable(file.errorString()));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        // A broken property aborts inside the target, naming the seed by the line above it.
        std::fprintf(stderr, "seed %s (%lld bytes)\n", qPrintable(seed.fileName()),
                     static_cast<long long>(bytes.size()));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }
    std::printf("%s: replayed %lld seeds from %s\n", qPrintable(QFileInfo(QFile::decodeName(argv[0])).fileName()),
                static_cast<long long>(seeds.size()), argv[1]);
    return 0;
}
