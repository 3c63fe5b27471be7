#include "Speicherwachstum.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
#define KALVORA_HEAP_WACHSTUM 1
#endif

namespace {
constexpr std::size_t Mindestens = 16 * 1024 * 1024;
#ifdef KALVORA_HEAP_WACHSTUM
constexpr int GrossesPolster = 32 * 1024 * 1024;
// glibc's default top pad, and thresholds such as its own adjustment reaches with blocks of a
// few MiB.
constexpr int StandardPolster = 128 * 1024;
constexpr int MmapGrenze = 8 * 1024 * 1024;
constexpr int RueckgabeGrenze = 2 * MmapGrenze;
#endif
} // namespace

TSpeicherwachstum::TSpeicherwachstum(std::size_t AErwartet) {
#ifdef KALVORA_HEAP_WACHSTUM
    if (AErwartet < Mindestens)
        return;
    FOben = static_cast<char *>(sbrk(0));
    if (FOben == reinterpret_cast<char *>(-1))
        return;
    FAktiv = mallopt(M_TOP_PAD, GrossesPolster) == 1;
#else
    (void)AErwartet;
#endif
}

TSpeicherwachstum::~TSpeicherwachstum() {
#ifdef KALVORA_HEAP_WACHSTUM
    if (!FAktiv)
        return;
    Pruefen();
    mallopt(M_TOP_PAD, StandardPolster);
    mallopt(M_MMAP_THRESHOLD, MmapGrenze);
    mallopt(M_TRIM_THRESHOLD, RueckgabeGrenze);
#endif
}

void TSpeicherwachstum::Pruefen() {
#ifdef KALVORA_HEAP_WACHSTUM
    if (!FAktiv)
        return;
    char *Oben = static_cast<char *>(sbrk(0));
    if (Oben == reinterpret_cast<char *>(-1) || Oben <= FOben)
        return;
    // The grown part from its first whole page on (the page before may hold data already).
    const auto Seite = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t Von = (std::uintptr_t(FOben) + Seite - 1) & ~(Seite - 1);
    const auto Bis = std::uintptr_t(Oben);
    if (Bis > Von)
        madvise(reinterpret_cast<void *>(Von), Bis - Von, MADV_HUGEPAGE);
    FOben = Oben;
#endif
}
