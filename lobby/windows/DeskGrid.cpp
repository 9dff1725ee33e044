#include "DeskGrid.h"

DeskGrid::DeskGrid(int deskImageWidth, int deskImageHeight, int seatImageWidth, int seatImageHeight,
                   int clientWidth)
    : m_deskW(deskImageWidth / 4), m_deskH(deskImageHeight), m_seatW(seatImageWidth / 4),
      m_seatH(seatImageHeight) {
    m_columns = (clientWidth - 35) / CellWidth();
    if (m_columns < 1) m_columns = 1;
    m_rows = kDeskCount / m_columns + (kDeskCount % m_columns ? 1 : 0);
    m_offset = (clientWidth - m_columns * CellWidth()) / 2;
}

DeskGrid::Place DeskGrid::DeskPlace(int index, int scrollY) const {
    return Place{DeskX(index) + m_offset, DeskY(index) - scrollY, m_deskW, m_deskH};
}

DeskGrid::Place DeskGrid::SeatPlace(int index, int seat, int scrollY) const {
    const Place desk = DeskPlace(index, scrollY);
    const int sideY = desk.y + (m_deskH - m_seatH) / 2;
    switch (seat) {
    case 0:
        return Place{desk.x - m_seatW - kSeatGap, sideY, m_seatW, m_seatH};
    case 1:
        return Place{desk.x + (m_deskW - m_seatW) / 2, desk.y - m_seatH - kSeatGap, m_seatW,
                     m_seatH};
    default:
        return Place{desk.x + m_deskW + kSeatGap, sideY, m_seatW, m_seatH};
    }
}
