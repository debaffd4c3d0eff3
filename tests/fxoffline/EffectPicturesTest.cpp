// Effect pictures: how many sprites each type takes from the FX Studio's
// array and in which lists, and which picture a parameter's value selects.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fxoffline/DSPEffect.h"

namespace {

// Checks how CDSPEffect shares out a sprite array among its title and parameter lists, and which
// sprite GetParamGraphic then picks for a value. SpriteArray numbers its sprites by position, and
// Index and Indexes turn pointers back into those numbers, so expectations are plain integers with
// -1 for no picture. A type has to be set before AttachGraphics, which goes by it, while values
// may change afterwards because the choice is made at each call.
struct FakeSprite : CObject {
    explicit FakeSprite(int i) : index(i) {}
    int index;
};

// Owns the sprites, while the CObArray holds only bare pointers to them. It must therefore stay
// alive as long as an effect's pictures are used. Each sprite has its own allocation, so its
// address holds while the vector grows.
class SpriteArray {
public:
    explicit SpriteArray(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_sprites.push_back(std::make_unique<FakeSprite>(i));
            array.Add(m_sprites.back().get());
        }
    }
    CObArray array;

private:
    std::vector<std::unique_ptr<FakeSprite>> m_sprites;
};

// The cast relies on every sprite in these tests being a FakeSprite.
int Index(const CObject* sprite) { return sprite ? static_cast<const FakeSprite*>(sprite)->index : -1; }

std::vector<int> Indexes(const CObArray& list)
{
    std::vector<int> out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.push_back(Index(list[i]));
    return out;
}

// Sprites per list: the title, then P0 to P5.
struct LayoutRow {
    std::vector<int> types;
    int counts[7];
};

// Type 1 attached from index 5 gets title 5, P0 6, P1 7 and P2 8 and 9. Types in one row share a
// layout, and those in the last row take no sprites at all.
const LayoutRow kLayouts[] = {
    {{1}, {1, 1, 1, 2, 0, 0, 0}},
    {{2, 20, 27}, {1, 1, 1, 0, 0, 0, 0}},
    {{3, 21}, {1, 1, 1, 1, 1, 0, 0}},
    {{4, 11, 12, 13}, {1, 1, 1, 1, 0, 0, 0}},
    {{5, 31, 32, 33, 39, 41, 42}, {1, 1, 1, 1, 1, 1, 1}},
    {{6}, {1, 1, 1, 1, 1, 1, 0}},
    {{14}, {1, 1, 2, 1, 1, 3, 0}},
    {{15}, {1, 1, 1, 1, 1, 1, 3}},
    {{17, 19, 36}, {1, 1, 0, 0, 0, 0, 0}},
    {{18}, {1, 1, 1, 1, 1, 3, 0}},
    {{22, 38}, {1, 1, 1, 3, 2, 0, 0}},
    {{23}, {1, 1, 1, 3, 1, 1, 2}},
    {{28}, {1, 1, 3, 1, 0, 0, 0}},
    {{29}, {1, 1, 1, 3, 1, 0, 0}},
    {{30}, {1, 2, 2, 2, 0, 0, 0}},
    {{34}, {1, 2, 1, 1, 1, 1, 2}},
    {{35}, {1, 1, 2, 2, 0, 0, 0}},
    {{37}, {1, 1, 1, 3, 0, 0, 0}},
    {{40}, {1, 1, 1, 1, 3, 1, 2}},
    {{0, 7, 8, 9, 10, 16, 24, 25, 26, 43, 99}, {0, 0, 0, 0, 0, 0, 0}},
};

TEST(EffectPictures, EachTypeTakesConsecutiveSpritesInListOrder)
{
    // Large enough that no list is cut short: the longest layouts take 10 sprites, which from
    // index 5 ends at 14.
    SpriteArray sprites(40);
    const int first = 5;
    for (const LayoutRow& row : kLayouts)
        for (int type : row.types) {
            SCOPED_TRACE(type);
            CDSPEffect effect;
            effect.SetType((WORD)type);
            // Whatever SetType makes of an id such as 99, AttachGraphics meets the raw number and
            // has to give it no sprites.
            effect.m_type = (WORD)type;  // undefined ids too
            effect.AttachGraphics(sprites.array, first);
            // Runs on across the lists, so a single sprite too many or too few in one list shifts
            // the expectation for all later ones.
            int next = first;
            for (int list = 0; list < 7; ++list) {
                std::vector<int> expected;
                for (int k = 0; k < row.counts[list]; ++k)
                    expected.push_back(next++);
                const CObArray& actual = list == 0 ? effect.m_titlePictures : effect.m_paramPictures[list - 1];
                EXPECT_EQ(Indexes(actual), expected) << "list " << list;
            }
            EXPECT_EQ(Index(effect.GetTitleGraphic()), row.counts[0] ? first : -1);
        }
}

TEST(EffectPictures, FilterSweepFromIndexN)
{
    SpriteArray sprites(30);
    CDSPEffect effect;
    effect.SetType(23);
    effect.AttachGraphics(sprites.array, 12);
    EXPECT_EQ(Indexes(effect.m_titlePictures), (std::vector<int>{12}));
    // Title, P0 and P1 take 12, 13 and 14, so P2 starts at 15. P3 and P4 take 18 and 19, which
    // leaves 20 and 21 for P5.
    EXPECT_EQ(Indexes(effect.m_paramPictures[2]), (std::vector<int>{15, 16, 17}));
    EXPECT_EQ(Indexes(effect.m_paramPictures[5]), (std::vector<int>{20, 21}));
}

TEST(EffectPictures, AttachingTwiceDoesNotAccumulate)
{
    SpriteArray sprites(30);
    CDSPEffect effect;
    effect.SetType(30);
    effect.AttachGraphics(sprites.array, 0);
    effect.AttachGraphics(sprites.array, 10);
    EXPECT_EQ(Indexes(effect.m_titlePictures), (std::vector<int>{10}));
    EXPECT_EQ(Indexes(effect.m_paramPictures[0]), (std::vector<int>{11, 12}));
    // A type without pictures must also clear the lists filled by the call before, not just add
    // nothing.
    effect.SetType(0);
    effect.AttachGraphics(sprites.array, 0);
    EXPECT_EQ(effect.GetTitleGraphic(), nullptr);
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(effect.GetParamGraphic(p), nullptr);
}

TEST(EffectPictures, AShortArrayLeavesTheRemainingListsShort)
{
    SpriteArray sprites(8);
    CDSPEffect effect;
    effect.SetType(23);  // takes 10
    // Title, P0 and P1 take 2, 3 and 4, and P2 uses up the array with 5, 6 and 7. The later lists
    // stay empty rather than failing.
    effect.AttachGraphics(sprites.array, 2);
    EXPECT_EQ(Indexes(effect.m_paramPictures[2]), (std::vector<int>{5, 6, 7}));
    EXPECT_TRUE(effect.m_paramPictures[3].IsEmpty());
    EXPECT_TRUE(effect.m_paramPictures[5].IsEmpty());
    // A first index equal to the array's size has no sprite behind it. The title attached from
    // index 2 just before must be gone too.
    effect.AttachGraphics(sprites.array, 8);
    EXPECT_EQ(effect.GetTitleGraphic(), nullptr);
    effect.AttachGraphics(sprites.array, -3);
    EXPECT_EQ(effect.GetTitleGraphic(), nullptr);
}

TEST(EffectPictures, ValuesSelectPositions)
{
    SpriteArray sprites(60);
    // A two-way switch changes over at 0.5. A three-way choice drops the fraction, so 1.99 still
    // gives the second picture, and a value below 0 gives the first. Other parameters show their
    // first picture whatever the value, or none if their list is empty.
    const struct {
        int type, param;
        double value;
        int expected;  // sprite index from first index 0, -1 for none
    } rows[] = {
        {30, 0, 1, 2},        // Reverse slice switch: title 0, P0 1 and 2
        {30, 0, 0.5, 2},
        {30, 0, 0.4, 1},
        {23, 2, 2, 5},        // Filter Sweep type: P2 is 3, 4, 5
        {23, 2, 1.99, 4},
        {23, 2, 1, 4},
        {23, 2, 0.99, 3},
        {23, 2, -4, 3},
        {23, 5, 1, 9},        // Multi-Sweep switch: P5 is 8, 9
        {38, 3, 1, 6},        // Pitch Sweep note: always the first of two
        {38, 3, 127, 6},
        {38, 4, 60, -1},      // no pictures at all
        {22, 2, 2, 5},        // volume mode: P2 is 3, 4, 5
        {22, 3, 1, 7},        // delay mode: P3 is 6, 7
        {37, 2, 2.5, 5},      // volume curve: P2 is 3, 4, 5
        {28, 1, 1, 3},        // envelope speed: P1 is 2, 3, 4
        {4, 2, 0.99, 3},      // real value: the only picture
        {4, 4, 1, -1},        // unused parameter: kind 0
        {1, 2, 0, 3},         // Pitch Shift stretch switch: P2 is 3, 4
        {1, 2, 1, 4},
    };
    for (const auto& row : rows) {
        CDSPEffect effect;
        effect.SetType((WORD)row.type);
        effect.AttachGraphics(sprites.array, 0);
        // Set after attaching, since the picture follows the current value and not the one present
        // when the lists were filled.
        effect.m_values[row.param] = row.value;
        EXPECT_EQ(Index(effect.GetParamGraphic(row.param)), row.expected)
            << row.type << " P" << row.param << " = " << row.value;
    }
}

TEST(EffectPictures, OutOfRangeIndexesUseParameterZero)
{
    SpriteArray sprites(20);
    CDSPEffect effect;
    effect.SetType(30);
    effect.AttachGraphics(sprites.array, 0);
    effect.m_values[0] = 1;
    // P0 holds sprites 1 and 2, and its value 1 selects the second. Getting 2 shows that parameter
    // 0 supplies both the list and the value.
    for (int param : {-1, 6, 100})
        EXPECT_EQ(Index(effect.GetParamGraphic(param)), 2) << param;
}

TEST(EffectPictures, AListTooShortForThePositionGivesNone)
{
    SpriteArray sprites(20);
    CDSPEffect effect;
    effect.SetType(4);
    effect.AttachGraphics(sprites.array, 0);
    effect.m_kinds[2] = 7;  // now a three-way choice over one picture
    // Position 2 lies past the end of P2's single sprite. The result is null and not the nearest
    // picture, while position 0 below still finds sprite 3.
    effect.m_values[2] = 2;
    EXPECT_EQ(effect.GetParamGraphic(2), nullptr);
    effect.m_values[2] = 0;
    EXPECT_EQ(Index(effect.GetParamGraphic(2)), 3);
}

}  // namespace
