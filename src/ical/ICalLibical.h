#pragma once

// libical around the edges: what the reader and the libical writer share.

#include <QByteArrayView>
#include <QString>
#include <memory>

extern "C" {
#include <libical/ical.h>
}

// libical's default stops the program on a malformed value; here every such value is
// reported as an error of the file.
void LibicalVorbereiten();

struct TKomponenteFrei {
    void operator()(icalcomponent *K) const { icalcomponent_free(K); }
};
using TKomponente = std::unique_ptr<icalcomponent, TKomponenteFrei>;

inline QString AusUtf8(const char *S) {
    return S ? QString::fromUtf8(S) : QString();
}

// A short, escaped excerpt of outside text for a message.
QString Auszug(QByteArrayView A);
