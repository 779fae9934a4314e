#pragma once
// SwatchList: one manager's library of swatches, as its bin shows them. The list owns its swatch
// records and deletes them; it keeps them in bin order (row by row, then the unplaced ones) once
// sorted, and counts the bin rows in use and the marked swatches.
//
// Bin positions: a swatch placed at (row, column), both 0 or more, is shown in that cell and
// written into library files; (-1, -1) is unplaced (listed, not shown, not written); -2 asked of
// add stands for the first free cell. Cells are numbered row by row: row x columns + column.
// Marks: 0 not selected, 1 selected first or alone, 2 selected in addition. UI thread only.

#include "core/ptr_array.h"
#include "document/swatch_library.h"

class NameRef;
class OrvikStyle;

// Whether the swatch has a cell of the bin (row and column both 0 or more).
bool isPlacedSwatch(const OrvikStyle& swatch);

class SwatchList : public SwatchLibraryList {
  public:
    static constexpr int kUnplacedRow = -1;
    static constexpr int kFirstFree = -2;

    // Empty, with cells per row: 5 for materials and lights, 1 for object and lighting styles.
    explicit SwatchList(int columns);
    // Deletes every swatch still listed.
    ~SwatchList() override;
    SwatchList(const SwatchList&) = delete;
    SwatchList& operator=(const SwatchList&) = delete;

    int rowCount() const { return rowCount_; }
    int columns() const { return columns_; }
    int markedCount() const { return markedCount_; }

    // ---- SwatchLibraryList (the swatch folders of the document layer)
    int count() const override { return items_.count(); }
    OrvikStyle* at(int index) const override;
    // Puts the swatch first (a listed swatch of its name that is another record leaves the list,
    // deleted; an unlisted one is taken), gives it (0, 0) and lays the other placed swatches out
    // after it in list order.
    void moveToFront(OrvikStyle* swatch) override;
    // Moves the placed swatches into cells 0, 1, 2 ... keeping their order, then counts the rows
    // and sorts the list into bin order. Unplaced swatches are not touched.
    void packBinPositions() override;

    // Puts the swatch into the list at the cell (-2 in either: the first free cell, unless a
    // swatch of its name is listed with a cell). A swatch placed at the wanted cell becomes
    // unplaced. When another record of the swatch's name is listed, that record takes the
    // swatch's member handle and the swatch itself is NOT listed: it stays with its maker. The
    // swatch gets the (resolved) position in every case. True when the list holds the swatch.
    bool add(OrvikStyle* swatch, int row, int column);
    // Deletes a listed swatch (its mark uncounted) and closes the gap; nothing when not listed.
    void remove(OrvikStyle* swatch);
    // Takes a listed swatch out without deleting it (its mark uncounted); false when not listed.
    bool take(OrvikStyle* swatch);
    // Deletes every swatch; rowCount and markedCount stay as they were.
    void deleteAll();
    // The first swatch whose name equals the handle's text ("" for an empty handle) byte for
    // byte, or null; its index into *index when asked.
    OrvikStyle* find(const NameRef& name, int* index = nullptr) const;
    OrvikStyle* find(const char* name, int* index = nullptr) const;
    // The index of the swatch in list order, -1 when not listed.
    int indexOf(const OrvikStyle* swatch) const;
    // The first swatch placed at the cell, or null.
    OrvikStyle* swatchAt(int row, int column) const;
    // The first cell, row by row, without a swatch; (rowCount, 0) when every cell of the rows in
    // use is taken, (0, 0) on an empty bin.
    void firstFreeCell(int& row, int& column) const;
    // The cell after the last taken one, row by row ((0, 0) on an empty bin): where a swatch
    // moved to the end of the bin goes, whatever gaps lie before it.
    void nextFreeBinPosition(int& row, int& column) const;
    // rowCount = the highest row of any swatch + 1, 0 when none has a row.
    void updateRowCount();
    // Reorders the list into bin order: entry i is the swatch of cell i where that cell is
    // taken; swatches of no visited cell follow in their former order.
    void sortByBinPosition();
    // A click (extend false: only the swatch marked, or none) or shift-click (extend true: the
    // swatch's mark toggled, 2 when others are marked already) in the bin.
    void selectSwatch(OrvikStyle* swatch, bool extend);
    // The first swatch in list order marked primary (1), or null.
    OrvikStyle* firstSelected() const;
    // The swatch taken to the end of the bin (the cell after the last taken one): in its place in
    // the list when it is listed, else appended, its mark counted again. Another record of its
    // name leaves the bin and stays listed, so the moved swatch is never lost to a namesake.
    void placeAtBinEnd(OrvikStyle* swatch);

  private:
    PtrArray<OrvikStyle*> items_{0, 10};
    int rowCount_ = 0;
    int columns_ = 1;
    int markedCount_ = 0;
};
