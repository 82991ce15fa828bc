// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CoverArt.h"

#include "foundation/LogCategories.h"
#include "platform/PathBytes.h"
#include "platform/SafeFile.h"
#include "platform/SharedLibrary.h"

#include <QBuffer>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>

#include <memory>

#ifdef ZENDREL_HAVE_AVFORMAT
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}
#endif

namespace {

#ifdef ZENDREL_HAVE_AVFORMAT
// The demuxer library mpv itself uses (already in the process beside it),
// loaded when first needed so the player runs without it: only its container
// parsing, never a decoder.
struct Demuxer {
    SharedLibrary avformat;
    SharedLibrary avutil;
    decltype(&avformat_open_input) open = nullptr;
    decltype(&avformat_close_input) close = nullptr;
    decltype(&av_dict_set) dictSet = nullptr;
    decltype(&av_dict_free) dictFree = nullptr;
    bool ready = false;
};

QByteArray soname(const char *name, int major) {
#ifdef Q_OS_WIN
    return QByteArray(name) + '-' + QByteArray::number(major) + ".dll";
#else
    return "lib" + QByteArray(name) + ".so." + QByteArray::number(major);
#endif
}

const Demuxer &demuxer() {
    static const Demuxer loaded = [] {
        Demuxer d;
        if (!d.avutil.load(soname("avutil", LIBAVUTIL_VERSION_MAJOR)) ||
            !d.avformat.load(soname("avformat", LIBAVFORMAT_VERSION_MAJOR))) {
            qCInfo(lcEngine, "embedded covers are not read: %s",
                   qUtf8Printable(d.avformat.error().isEmpty() ? d.avutil.error() : d.avformat.error()));
            return d;
        }
        d.open = reinterpret_cast<decltype(d.open)>(d.avformat.symbol("avformat_open_input"));
        d.close = reinterpret_cast<decltype(d.close)>(d.avformat.symbol("avformat_close_input"));
        d.dictSet = reinterpret_cast<decltype(d.dictSet)>(d.avutil.symbol("av_dict_set"));
        d.dictFree = reinterpret_cast<decltype(d.dictFree)>(d.avutil.symbol("av_dict_free"));
        d.ready = d.open && d.close && d.dictSet && d.dictFree;
        return d;
    }();
    return loaded;
}
#endif

QImage readFile(const QByteArray &path) {
    // Never blocks on a FIFO, never reads a huge file whole.
    const FileRead read = ReadRegularFile(PathFromBytes(path), CoverArt::MaxBytes);
    return read.status == ReadStatus::Ok ? CoverArt::decode(read.bytes) : QImage();
}

} // namespace

QFuture<QByteArray> CoverArt::start(const QByteArray &medium, const QList<QByteArray> &files) {
    // The pool takes copyable work only.
    auto promise = std::make_shared<QPromise<QByteArray>>();
    QFuture<QByteArray> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, medium, files] {
        QByteArray png;
        const QImage image = read(medium, files);
        if (!image.isNull()) {
            QBuffer buffer(&png);
            if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
                png.clear();
        }
        promise->addResult(png);
        promise->finish();
    });
    return future;
}

QImage CoverArt::read(const QByteArray &medium, const QList<QByteArray> &files) {
    const QByteArray bytes = embedded(medium);
    if (!bytes.isEmpty()) {
        // A damaged embedded picture is left out; the files beside may still do.
        const QImage image = decode(bytes);
        if (!image.isNull())
            return image;
    }
    for (const QByteArray &file : files) {
        const QImage image = readFile(file);
        if (!image.isNull())
            return image;
    }
    return {};
}

QImage CoverArt::decode(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isEmpty())
        return {};
    QSize target = size;
    if (size.width() > MaxSide || size.height() > MaxSide) {
        target = size.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        // Formats that cannot scale while decoding hold the whole picture first.
        if (!reader.supportsOption(QImageIOHandler::ScaledSize) && qint64(size.width()) * size.height() > MaxPixels)
            return {};
        reader.setScaledSize(target);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.width() > MaxSide || image.height() > MaxSide)
        image = image.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QByteArray CoverArt::embedded(const QByteArray &medium) {
#ifdef ZENDREL_HAVE_AVFORMAT
    const Demuxer &d = demuxer();
    if (!d.ready || medium.isEmpty())
        return {};
    // The medium's own file and nothing else: no other protocol, whatever its contents say.
    AVDictionary *options = nullptr;
    d.dictSet(&options, "protocol_whitelist", "file", 0);
    AVFormatContext *context = nullptr;
    const QByteArray url = "file:" + medium; // a name with a colon is not a protocol
    const int opened = d.open(&context, url.constData(), nullptr, &options);
    d.dictFree(&options);
    if (opened < 0)
        return {};
    QByteArray bytes;
    for (unsigned i = 0; i < context->nb_streams && bytes.isEmpty(); ++i) {
        const AVStream *stream = context->streams[i];
        const AVPacket &picture = stream->attached_pic;
        if ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && picture.data && picture.size > 0 &&
            picture.size <= MaxBytes)
            bytes = QByteArray(reinterpret_cast<const char *>(picture.data), picture.size);
    }
    d.close(&context);
    return bytes;
#else
    Q_UNUSED(medium);
    return {};
#endif
}
