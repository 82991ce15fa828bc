#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class TDesktopUrlOpener final : public TUrlOpener {
public:
    bool Open(const QString &address) override {
        // Tolerant parsing: the address is given by hand, with spaces and all.
        const QUrl url(address, QUrl::TolerantMode);
        return url.isValid() && QDesktopServices::openUrl(url);
    }
};

TDesktopUrlOpener desktopOpener;
TUrlOpener *currentOpener = nullptr;

} // namespace

TUrlOpener &UrlOpener() {
    return currentOpener ? *currentOpener : desktopOpener;
}

void SetUrlOpener(TUrlOpener *opener) {
    currentOpener = opener;
}
