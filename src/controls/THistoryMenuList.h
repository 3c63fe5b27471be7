#pragma once

#include "THistoryList.h"

#include <functional>

class QAction;

// The history list that makes the numbered menu items of a recently-used-files section.
class THistoryMenuList : public THistoryList {
public:
    using TKlick = std::function<void(QAction *)>;

    // A new item without parent for the entry AIndex: caption "&<AIndex + 1> <entry>" (the
    // digit is its accelerator), AIndex as its data (the tag), AOnClickProc called with the
    // item when it is triggered. For an index out of range an empty item. The caller gives
    // it a parent (the menu) or frees it.
    QAction *GetMenuItem(int AIndex, const TKlick &AOnClickProc) const;
};
