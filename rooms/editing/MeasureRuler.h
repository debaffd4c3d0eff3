#pragma once
// The bar ruler above the timeline's lanes: nine cells (eight over the
// lanes' 64-pixel columns and one right of them) with the bar number of
// each, the hit test of a press, and the snapping of ticks to cells and to
// quarter cells that the timeline's drawing uses. The sprite work (taking
// the cell picture, placing the cells) needs the screen and lives with the
// rooms (MeasureRulerSprite.cpp).
class CGraphicDD;

struct RulerCell {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class CMeasureRuler {
public:
    static constexpr int kCells = 9;
    static constexpr int kNoCell = 9;
    static constexpr int kLabelSize = 5;
    static constexpr int kFirstLeft = 42, kCellStep = 64, kTop = 52;

    CMeasureRuler();

    // Cells of a w x h cell picture at their layout places; cell ticks 1920.
    void LayoutCells(int width, int height);
    // The Editing Studio's cell picture (its item 67), placed at the origin.
    void Layout(CGraphicDD* cellSprite, int originX, int originY);
    void Offset(int dx, int dy);
    bool HitTest(int x, int y);
    int GetHitCell() const { return m_hitCell; }
    int GetHitCellX() const { return 64 * m_hitCell; }
    // Aims the cell picture at each cell in turn, cell 0 first; blits nothing.
    void DrawCells();

    void SetCellTicks(int ticks);
    int GetCellTicks() const { return m_cellTicks; }
    void SetLabels(int firstTick, int ticksPerCell);
    const char* Label(int i) const { return m_labels[i]; }
    const RulerCell& Cell(int i) const { return m_cells[i]; }
    CGraphicDD* Sprite() const { return m_sprite; }

    // Down to the cell boundary at or below t; up to the next boundary above
    // (a tick on a boundary goes one cell up). The Beat forms use a quarter
    // of a cell, which is fractional at the two coarsest zoom levels.
    int SnapDown(int t) const;
    int SnapUp(int t) const;
    int SnapDownBeat(int t) const;
    int SnapUpBeat(int t) const;

private:
    CGraphicDD* m_sprite = nullptr;  // the Editing Studio's, not owned
    RulerCell m_cells[kCells];
    char m_labels[kCells][kLabelSize] = {};
    int m_cellTicks = 1920;
    int m_halfCellTicks = 960;
    int m_hitCell = kNoCell;
};
