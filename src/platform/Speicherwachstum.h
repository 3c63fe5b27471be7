#pragma once

#include <cstddef>

// While a large file is read into many new heap blocks: the heap grows in large steps and
// every newly grown part may be backed by huge pages, so the first touch of the new memory
// costs one page fault per 2 MiB instead of one per 4 KiB. The blocks, their contents and how
// they are freed stay as they are. Without the C library's heap (a sanitizer's allocator,
// another system) it does nothing.
//
// The C library fixes its thresholds for handing out blocks by mmap and for giving the top of
// the heap back once one of them is set; afterwards they are set to values that keep a
// window's few large blocks of a few MiB (the lines of a view) on the heap, as its own
// adjustment would after their first release.
class TSpeicherwachstum {
public:
    // AErwartet: about how many bytes will be allocated; below a few MiB nothing is done.
    explicit TSpeicherwachstum(std::size_t AErwartet);
    ~TSpeicherwachstum();
    TSpeicherwachstum(const TSpeicherwachstum &) = delete;
    TSpeicherwachstum &operator=(const TSpeicherwachstum &) = delete;

    // Marks the part the heap has grown by since the last call. Call it after an allocation
    // and before the new block is written. Cheap when the heap has not grown.
    void Pruefen();

private:
    bool FAktiv = false;
    char *FOben = nullptr;
};
