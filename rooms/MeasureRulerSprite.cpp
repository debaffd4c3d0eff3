// The bar ruler's cell picture: its size lays out the cells.
#include "rooms/editing/MeasureRuler.h"

#include "render/GraphicDD.h"

void CMeasureRuler::Layout(CGraphicDD* cellSprite, int originX, int originY)
{
    m_sprite = cellSprite;
    LayoutCells(m_sprite ? m_sprite->Width() : 0, m_sprite ? m_sprite->Height() : 0);
    if (m_sprite) m_sprite->SetPlacement(originX, originY);
}

void CMeasureRuler::DrawCells()
{
    if (!m_sprite) return;
    for (const RulerCell& cell : m_cells) m_sprite->SetDestRect(RECT{cell.left, cell.top, cell.right, cell.bottom});
}
