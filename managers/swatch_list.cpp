#include "managers/swatch_list.h"

#include <algorithm>
#include <cstring>

#include "core/name_ref.h"
#include "document/swatch_style.h"

SwatchList::SwatchList(int columns) : columns_(columns > 0 ? columns : 1) {}

SwatchList::~SwatchList() {
    deleteAll();
}

OrvikStyle* SwatchList::at(int index) const {
    return index >= 0 && index < items_.count() ? items_[index] : nullptr;
}

int SwatchList::indexOf(const OrvikStyle* swatch) const {
    for (int i = 0; i < items_.count(); ++i)
        if (items_[i] == swatch) return i;
    return -1;
}

OrvikStyle* SwatchList::find(const char* name, int* index) const {
    if (!name) name = "";
    for (int i = 0; i < items_.count(); ++i) {
        if (std::strcmp(items_[i]->getName(), name) != 0) continue;
        if (index) *index = i;
        return items_[i];
    }
    return nullptr;
}

OrvikStyle* SwatchList::find(const NameRef& name, int* index) const {
    return find(name.isEmpty() ? "" : name.getName(), index);
}

OrvikStyle* SwatchList::swatchAt(int row, int column) const {
    for (OrvikStyle* swatch : items_)
        if (swatch->getBinRow() == row && swatch->getBinColumn() == column) return swatch;
    return nullptr;
}

void SwatchList::firstFreeCell(int& row, int& column) const {
    row = 0;
    column = 0;
    if (rowCount_ < 1) return;
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            if (swatchAt(r, c)) continue;
            row = r;
            column = c;
            return;
        }
    }
    row = rowCount_;
}

void SwatchList::nextFreeBinPosition(int& row, int& column) const {
    int last = -1;
    for (OrvikStyle* swatch : items_) {
        if (!isPlacedSwatch(*swatch)) continue;
        last = std::max(last, swatch->getBinRow() * columns_ + swatch->getBinColumn());
    }
    row = (last + 1) / columns_;
    column = (last + 1) % columns_;
}

void SwatchList::updateRowCount() {
    int highest = -1;
    for (OrvikStyle* swatch : items_)
        if (swatch->getBinRow() > highest) highest = swatch->getBinRow();
    rowCount_ = highest + 1;
}

bool SwatchList::add(OrvikStyle* swatch, int row, int column) {
    if (!swatch) return false;
    OrvikStyle* listed = find(swatch->getMemberRef());
    if (row >= 0 && column >= 0) {
        if (OrvikStyle* occupant = swatchAt(row, column); occupant && occupant != swatch)
            occupant->setBinPosition(kUnplacedRow, kUnplacedRow);
    }
    // A name listed with a cell keeps that cell: the request is left as it came.
    if (row == kFirstFree || column == kFirstFree) {
        if (!listed || listed->getBinRow() < 0 || listed->getBinColumn() < 0)
            firstFreeCell(row, column);
    }
    if (!listed) {
        items_.append(swatch);
    } else if (listed != swatch) {
        listed->setMemberRef(swatch->getMemberRef(), nullptr);
    }
    swatch->setBinPosition(row, column);
    updateRowCount();
    return indexOf(swatch) >= 0;
}

bool SwatchList::take(OrvikStyle* swatch) {
    const int index = indexOf(swatch);
    if (index < 0) return false;
    if (swatch->getMark() != 0) --markedCount_;
    items_.remove(index, 1, true);
    return true;
}

void SwatchList::remove(OrvikStyle* swatch) {
    if (take(swatch)) delete swatch;
}

void SwatchList::deleteAll() {
    items_.deleteAll();
    items_.clear();
}

void SwatchList::moveToFront(OrvikStyle* swatch) {
    if (!swatch) return;
    int named = -1;
    while (find(swatch->getName(), &named) && items_[named] != swatch) {
        // Another record of the name: the front one stands for it from now on.
        OrvikStyle* other = items_[named];
        take(other);
        delete other;
        named = -1;
    }
    take(swatch);
    items_.insertAfter(swatch, -1);
    swatch->setBinPosition(0, 0);
    int cell = 1;
    for (int i = 1; i < items_.count(); ++i) {
        if (!isPlacedSwatch(*items_[i])) continue;
        items_[i]->setBinPosition(cell / columns_, cell % columns_);
        ++cell;
    }
    updateRowCount();
}

void SwatchList::packBinPositions() {
    bool gap = false;
    const int rows = rowCount_;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns_; ++c) {
            OrvikStyle* swatch = swatchAt(r, c);
            if (!swatch) {
                gap = true;
                continue;
            }
            if (!gap) continue;
            int freeRow = 0, freeColumn = 0;
            firstFreeCell(freeRow, freeColumn);
            swatch->setBinPosition(freeRow, freeColumn);
        }
    }
    updateRowCount();
    sortByBinPosition();
}

void SwatchList::sortByBinPosition() {
    for (int i = 0; i < items_.count(); ++i) {
        const int row = i / columns_;
        const int column = i % columns_;
        for (int j = i; j < items_.count(); ++j) {
            OrvikStyle* swatch = items_[j];
            if (swatch->getBinRow() != row || swatch->getBinColumn() != column) continue;
            if (j > i) {
                items_.remove(j);
                items_.insertAfter(swatch, i - 1);
            }
            break;
        }
    }
}

void SwatchList::selectSwatch(OrvikStyle* swatch, bool extend) {
    if (!extend) {
        for (OrvikStyle* each : items_)
            each->clearMark();
        markedCount_ = 0;
        if (swatch) {
            swatch->setMarkOne();
            markedCount_ = 1;
        }
        return;
    }
    if (!swatch) return;
    if (swatch->getMark() == 0) {
        if (markedCount_ > 0) {
            swatch->setMarkTwo();
        } else {
            swatch->setMarkOne();
        }
        ++markedCount_;
    } else {
        swatch->clearMark();
        --markedCount_;
    }
}

OrvikStyle* SwatchList::firstSelected() const {
    for (OrvikStyle* swatch : items_)
        if (swatch->getMark() == 1) return swatch;
    return nullptr;
}

void SwatchList::placeAtBinEnd(OrvikStyle* swatch) {
    if (!swatch) return;
    const bool listed = indexOf(swatch) >= 0;
    for (OrvikStyle* other : items_) {
        if (other == swatch || std::strcmp(other->getName(), swatch->getName()) != 0) continue;
        other->setBinPosition(kUnplacedRow, kUnplacedRow);
    }
    // The swatch's own cell is no end to move to.
    swatch->setBinPosition(kUnplacedRow, kUnplacedRow);
    int row = 0, column = 0;
    nextFreeBinPosition(row, column);
    if (!listed) {
        items_.append(swatch);
        if (swatch->getMark() != 0) ++markedCount_;
    }
    swatch->setBinPosition(row, column);
    updateRowCount();
}

bool isPlacedSwatch(const OrvikStyle& swatch) {
    return swatch.getBinRow() >= 0 && swatch.getBinColumn() >= 0;
}
