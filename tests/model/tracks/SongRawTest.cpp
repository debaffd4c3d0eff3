// The song with content paths, created by its class name.
#include <memory>

#include "TrackTestSupport.h"
#include "model/SongRaw.h"

namespace {

using SongRawTest = tracktest::PoolTest;

TEST_F(SongRawTest, ContentPathsFollowTheRoot)
{
    CRuntimeClass* type = CRuntimeClass::FromName("CSongRaw");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->m_wSchema, 1u);
    EXPECT_EQ(type->m_pBaseClass, RUNTIME_CLASS(CSong));
    // CreateObject returns a new heap object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CSongRaw> song(static_cast<CSongRaw*>(type->CreateObject()));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->GetContentRoot(), CString("."));
    // The root goes in front unchanged, with no separator added: "." plus "midi\basic.mid" gives
    // ".midi\basic.mid".
    EXPECT_EQ(song->GetContentPath(0), CString(".midi\\basic.mid"));

    // This root therefore brings its own trailing backslash.
    song->SetContentRoot("C:\\Data\\");
    EXPECT_EQ(song->GetContentPath(5), CString("C:\\Data\\midi\\demo.mid"));
    EXPECT_EQ(song->GetContentPath(23), CString("C:\\Data\\samples\\info.txt"));
    // Indices between the two ranges yield an empty string, not the bare root.
    for (int i = 6; i <= 22; ++i)
        EXPECT_TRUE(song->GetContentPath(i).IsEmpty()) << i;
}

}  // namespace
