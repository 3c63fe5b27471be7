#include "Speicherwachstum.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// glibc's default top pad (M_TOP_PAD), set back afterwards.
constexpr int StandardPolster = 128 * 1024;
constexpr int GrossesPolster = 32 * 1024 * 1024;
constexpr std::size_t Mindestens = 16 * 1024 * 1024;
} // namespace

TSpeicherwachstum::TSpeicherwachstum(std::size_t AErwartet) {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
    if (AErwartet < Mindestens)
        return;
    FAktiv = mallopt(M_TOP_PAD, GrossesPolster) == 1;
    FOben = static_cast<char *>(sbrk(0));
    if (FOben == reinterpret_cast<char *>(-1))
        FAktiv = false;
#else
    (void)AErwartet;
#endif
}

TSpeicherwachstum::~TSpeicherwachstum() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
    if (FAktiv) {
        Pruefen();
        mallopt(M_TOP_PAD, StandardPolster);
    }
#endif
}

void TSpeicherwachstum::Pruefen() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
    if (!FAktiv)
        return;
    char *Oben = static_cast<char *>(sbrk(0));
    if (Oben == reinterpret_cast<char *>(-1) || Oben <= FOben)
        return;
    // The grown part from its first whole page on (its first page may hold data already).
    const auto Seite = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t Von = (std::uintptr_t(FOben) + Seite - 1) & ~(Seite - 1);
    const auto Bis = std::uintptr_t(Oben);
    if (Bis > Von)
        madvise(reinterpret_cast<void *>(Von), Bis - Von, MADV_HUGEPAGE);
    FOben = Oben;
#endif
}
