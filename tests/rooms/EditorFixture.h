#pragma once
// The Editing Studio's screen made from the generated skin and editor
// files on the skinned-room fixture, with a performance written as text.
#include <string>
#include <vector>

#include "mixer/VGlobal.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "rooms/EditorUI.h"
#include "rooms/PerformanceTimeline.h"
#include "rooms/RoomServices.h"
#include "tests/model/performance/ListText.h"
#include "tests/rooms/SkinnedRoom.h"

namespace roomtest {

class EditorFixture : public SkinnedRoom {
protected:
    std::vector<std::string> ExtraSkinFiles() const override { return {"editor8.kdf", "editor16.kdf", "editor24.kdf"}; }
    void SetUp() override
    {
        SkinnedRoom::SetUp();
        if (HasFatalFailure()) return;
        CreateEditorScreen();
        ASSERT_NE(g_pEditorUI, nullptr);
        ASSERT_TRUE(g_pEditorUI->GraphicsLoaded()) << g_pEditorUI->GraphicsPath();
        ASSERT_NE(g_pTimeline, nullptr);
        m_origin = g_pEditorUI->GetOrigin();
    }
    void TearDown() override
    {
        DeleteEditorScreen();
        g_editorDrawKind = 2;
        SkinnedRoom::TearDown();
    }
    // The song's performance replaced by the text's events.
    void Session(const std::string& text)
    {
        CSessionList& list = g_pSong->GetSession(0);
        CVGlobal* previous = g_pCurrentPool;
        g_pCurrentPool = &g_SongPool;
        list.Clear();
        list_text::Fill(list, text);
        g_pCurrentPool = previous;
    }
    // A layout point on the screen.
    LPARAM Point(int x, int y) const { return MAKELPARAM(m_origin.x + x, m_origin.y + y); }

    POINT m_origin{0, 0};
};

}  // namespace roomtest
