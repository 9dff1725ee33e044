// DeskGrid: where the desk view puts its 100 desks and their seats. Sizes
// come from the skin's desk and empty-seat strips (four cells each); the
// grid has as many columns of desk cells as the client width holds (at
// least one), centred, and as many rows as 100 desks need. Positions are in
// scroll coordinates unless a scroll position is given.
#pragma once

class DeskGrid {
public:
    static const int kDeskCount = 100;
    static const int kLeft = 55; // x of the first column, before centring
    static const int kTop = 90;  // y of the first row, and the gap below each row
    static const int kCellExtra = 105;
    static const int kSeatGap = 10; // between a desk and its seats

    struct Place {
        int x, y, width, height;
    };

    DeskGrid(int deskImageWidth, int deskImageHeight, int seatImageWidth, int seatImageHeight,
             int clientWidth);

    int DeskWidth() const { return m_deskW; }
    int DeskHeight() const { return m_deskH; }
    int SeatWidth() const { return m_seatW; }
    int SeatHeight() const { return m_seatH; }
    int CellWidth() const { return m_deskW + kCellExtra; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    // Added to every x so that the columns sit in the middle.
    int Offset() const { return m_offset; }
    int ScrollHeight() const { return (m_deskH + kTop) * m_rows + kTop; }

    // Desk index i (0 to 99): its top-left corner without the centring offset.
    int DeskX(int index) const { return kLeft + index % m_columns * CellWidth(); }
    int DeskY(int index) const { return kTop + index / m_columns * (m_deskH + kTop); }
    // The desk button and seat button s (0 left, 1 above, 2 right) in the
    // window, with the offset and less the vertical scroll position.
    Place DeskPlace(int index, int scrollY) const;
    Place SeatPlace(int index, int seat, int scrollY) const;

private:
    int m_deskW, m_deskH, m_seatW, m_seatH;
    int m_columns, m_rows, m_offset;
};
