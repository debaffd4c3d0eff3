// The Editing Studio's hover test: the lane lamp and track name of the lane
// under the pointer, and the control or area whose help bubble it shows.
#include "rooms/EditorUI.h"

#include "model/Song.h"
#include "model/Trk.h"
#include "render/BubbleHelp.h"
#include "render/GraphicDD.h"

// A topic with its own text uses that text; otherwise its string id is passed on.
void CEditorUI::SetTopic(const editor::Topic& topic)
{
    if (!g_pBubbleHelp) return;
    if (topic.text)
        g_pBubbleHelp->SetTopicText(topic.key, topic.text);
    else
        g_pBubbleHelp->SetTopic(topic.key, topic.stringId);
}

// Hot areas have no sprite of their own, so one shared anchor is moved over the area and handed
// out in its place. The next hot area moves the same object, so a caller must not keep the pointer
// as a lasting mark of one area. The anchor must exist, as it is used without a check.
void CEditorUI::SetTopicFor(const editor::Box& area, const editor::Topic& topic, CGraphicDD** sprite)
{
    const RECT screen{area.left + m_originX, area.top + m_originY, area.right + m_originX, area.bottom + m_originY};
    m_hotAreaAnchor->SetPlacement(area.left, area.top);
    m_hotAreaAnchor->SetDestRect(screen);
    if (sprite) *sprite = m_hotAreaAnchor;
    SetTopic(topic);
}

// The result alone does not say what was hit: 1 can be button 1, the zoom slider, quit or hot area
// 1. The sprite and the topic tell them apart.
int CEditorUI::HitTest(int x, int y, CGraphicDD** sprite, CSong* song)
{
    const int lane = LaneAt(x, y), cell = CellAt(x, y);
    if (lane == editor::kNoLane || cell == 0) {
        // The lamps and the status line are reset once, on leaving the lanes, and not on each move
        // outside them. This relies on kNoLane not being below kLanes.
        if (m_hoverLane < editor::kLanes) {
            ResetLaneIndicators();
            ShowStatusText("");
        }
        m_hoverLane = editor::kNoLane;
    } else if (lane != m_hoverLane) {
        m_hoverLane = lane;
        const CTrk* track = song ? song->GetDeckTrack(CSong::InputToDeck(lane)) : nullptr;
        ShowStatusText(track ? track->GetTitle().GetString() : "");
        // The reset comes before the new lamp is lit, otherwise it would put that lamp out again.
        ResetLaneIndicators();
        DrawLaneIndicator(lane, 1);
    }

    // Topic and sprite are cleared first, then the first match wins: buttons, then slider and
    // corners, then hot areas.
    if (g_pBubbleHelp) g_pBubbleHelp->ClearTopic();
    if (sprite) *sprite = nullptr;
    for (int i = 0; i < editor::kButtons; ++i) {
        CGraphicDD* down = Sprite(editor::ButtonDownItem(i));
        if (down && down->HitTest(x, y)) {
            if (sprite) *sprite = down;
            SetTopic(editor::ButtonTopic(i));
            return i;
        }
    }
    const struct {
        int item;
        const editor::Topic& topic;
        int result;
    } corners[] = {{editor::kItemZoomSlider, editor::SliderTopic(), 1},
                   {editor::kItemHelpLit, editor::HelpTopic(), 0},
                   {editor::kItemQuitUp, editor::QuitTopic(), 1}};
    for (const auto& c : corners) {
        CGraphicDD* s = Sprite(c.item);
        if (s && s->HitTest(x, y)) {
            if (sprite) *sprite = s;
            SetTopic(c.topic);
            return c.result;
        }
    }
    for (int i = 0; i < editor::kHotAreas; ++i) {
        const editor::Box& area = editor::HotArea(i);
        // Hot areas are stored relative to the studio's origin, so the pointer is shifted first;
        // the sprites above take it unshifted.
        if (area.Contains(x - m_originX, y - m_originY)) {
            SetTopicFor(area, editor::HotAreaTopic(i), sprite);
            return i;
        }
    }
    SetTopic(editor::NoTopic());
    return editor::kCommandNone;
}
