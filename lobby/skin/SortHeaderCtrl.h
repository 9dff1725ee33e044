// CSortHeaderCtrl: the sortable list's header, painted on the skin's
// list-top strip with centred captions and a line between columns. It
// remembers the sorted column (its own painting shows no arrow) and keeps
// its column widths in an archive: the column count, then one width per
// column.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "HeaderCtrl.h"

class CArchive;

class CSortHeaderCtrl : public CHeaderCtrl {
public:
    void SetSortArrow(int column, BOOL ascending);
    int GetSortColumn() const { return m_sortColumn; }
    int IsAscending() const { return m_ascending; }
    // Storing writes the count and every width; loading applies the widths
    // only when the stored count is the header's.
    void Serialize(CArchive& archive);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    int m_sortColumn = -1;
    int m_ascending = 1;
    CBackBuffer m_back;
};
