// The skin builder's check on the FX Studio's generated room and picture
// files, and on damaged copies of the room.
#include "FxCheck.h"
#include "Kdf.h"
#include "RenderTestSupport.h"
#include "rooms/FxStudioLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using skin::Bytes;
using skin::SkinFamily;

std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += p + "\n";
    return out;
}

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    // Matches any problem that contains the text, so the wording around it may differ and further
    // problems in the list do no harm.
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(FxSkinCheckTest, GeneratedFilesPassAndAreFoundByName) {
    // The two names differ in letter case, and each is also looked up behind a directory, so the
    // family has to follow from the file name at the end of the path.
    const std::pair<const char*, SkinFamily> files[] = {{"DSP8.kdf", SkinFamily::FxRoom}, {"fx8.kdf", SkinFamily::FxPictures}};
    for (auto [name, family] : files) {
        EXPECT_EQ(skin::FamilyFromFileName(std::string("drivers/") + name), family) << name;
        Bytes file = rendertest::ReadFile(rendertest::SkinPath(name));
        ASSERT_FALSE(file.empty()) << name;
        auto problems = skin::CheckFxFile(file, family, 8);
        EXPECT_TRUE(problems.empty()) << name << ":\n" << Joined(problems);
    }
    EXPECT_EQ(skin::FamilyFromFileName("qen5_8.kdf"), SkinFamily::Main);
}

class DamagedFxRoom : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> problems;
        ASSERT_TRUE(skin::ReadKdf(rendertest::ReadFile(rendertest::SkinPath("DSP8.kdf")), m_items, problems));
        // The damage cases index items up to the layout's highest number without a check of their
        // own, so a shorter file stops here.
        ASSERT_GE(m_items.size(), size_t(fxlayout::kDspLastItem));
    }
    // Packs the items into a whole file first, so the check reads the damage through the container
    // as it would from disk.
    std::vector<std::string> Check() { return skin::CheckFxFile(skin::WriteKdf(m_items), SkinFamily::FxRoom, 8); }
    std::vector<skin::KdfItem> m_items;
};

TEST_F(DamagedFxRoom, EachBrokenRuleIsNamed) {
    struct Case {
        const char* what;
        std::function<void(std::vector<skin::KdfItem>&)> damage;
        const char* problem;
    };
    // Item numbers start at 1 and the vector at 0, hence the trailing - 1: items[1] is item 2. The
    // + 1 or + 2 before it steps on from the constant's item.
    const Case cases[] = {
        {"a pressed Play apart from its up image", [](auto& items) { items[fxlayout::kItemTransportDown + 1 - 1].x += 3; },
         "item 10: rectangle differs from item 4's"},
        {"a deck lamp over another", [](auto& items) {
             items[fxlayout::kItemDeckLampsFull + 1 - 1].x -= 13;
             // Both states of the lamp move by the same 13 pixels, which keeps their rectangles
             // alike and leaves the overlap as the damage.
             items[fxlayout::kItemDeckLampsChosen + 1 - 1].x -= 13;
         }, "hit areas of item 41 and item 42 overlap"},
        {"an opaque busy frame with a key pixel", [](auto& items) {
             skin::BmpView v;
             Bytes& b = items[fxlayout::kItemBusyFrames + 2 - 1].bmp;
             ASSERT_EQ(skin::ParseBmp(b.data(), b.size(), v), "");
             // 253 is the palette index of the colour key, written over the first stored pixel.
             b[v.pixelOffset] = 253;
         }, "item 75: opaque item holds the colour key"},
        {"the room's last item missing", [](auto& items) { items.resize(fxlayout::kDspLastItem - 1); },
         "the FX Studio needs 86"},
        {"a background moved", [](auto& items) { items[1].x = 4; }, "item 2: the background must be 640x480 at (0,0)"},
    };
    for (const Case& c : cases) {
        // Damage is done in m_items itself, so the room is read from its file again before each
        // case.
        SetUp();
        c.damage(m_items);
        auto problems = Check();
        EXPECT_TRUE(Mentions(problems, c.problem)) << c.what << ":\n" << Joined(problems);
    }
}

}  // namespace
