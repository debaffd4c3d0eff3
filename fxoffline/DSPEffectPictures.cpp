// The FX Studio's pictures of an effect: a title picture and, per parameter,
// the pictures of its positions, taken from the studio's sprite array.
#include <initializer_list>

#include "fxoffline/DSPEffect.h"

namespace {
// Sprites per list: the title, then parameters 0 to 5.
struct PictureLayout {
    std::initializer_list<WORD> types;
    int counts[kEffectParams + 1];
};

const PictureLayout kLayouts[] = {
    {{1}, {1, 1, 1, 2}},
    {{2, 20, 27}, {1, 1, 1}},
    {{3, 21}, {1, 1, 1, 1, 1}},
    {{4, 11, 12, 13}, {1, 1, 1, 1}},
    {{5, 31, 32, 33, 39, 41, 42}, {1, 1, 1, 1, 1, 1, 1}},
    {{6}, {1, 1, 1, 1, 1, 1}},
    {{14}, {1, 1, 2, 1, 1, 3}},
    {{15}, {1, 1, 1, 1, 1, 1, 3}},
    {{17, 19, 36}, {1, 1}},
    {{18}, {1, 1, 1, 1, 1, 3}},
    {{22, 38}, {1, 1, 1, 3, 2}},
    {{23}, {1, 1, 1, 3, 1, 1, 2}},
    {{28}, {1, 1, 3, 1}},
    {{29}, {1, 1, 1, 3, 1}},
    {{30}, {1, 2, 2, 2}},
    {{34}, {1, 2, 1, 1, 1, 1, 2}},
    {{35}, {1, 1, 2, 2}},
    {{37}, {1, 1, 1, 3}},
    {{40}, {1, 1, 1, 1, 3, 1, 2}},
};

const PictureLayout* FindLayout(WORD type)
{
    for (const PictureLayout& layout : kLayouts)
        for (WORD t : layout.types)
            if (t == type)
                return &layout;
    return nullptr;
}

// Which of a parameter's pictures its value selects; -1 for none.
int PicturePosition(short kind, double value)
{
    switch (kind) {
    case kKindNone: return -1;
    case kKindSwitch:
    case kKindDelayMode: return value >= 0.5 ? 1 : 0;
    case kKindTail:
    case kKindVolumeMode:
    case kKindFilterType:
    case kKindSpeed:
    case kKindCurve: return value < 1.0 ? 0 : (value < 2.0 ? 1 : 2);
    default: return 0;
    }
}
}  // namespace

// Sprites are taken in order from first; an array too short for the type's
// layout leaves the remaining lists short instead of reading past its end.
void CDSPEffect::AttachGraphics(const CObArray& sprites, int first)
{
    ClearPictures();
    const PictureLayout* layout = FindLayout(m_type);
    if (!layout || first < 0)
        return;
    int next = first;
    for (int list = 0; list <= kEffectParams; ++list) {
        CObArray& target = list == 0 ? m_titlePictures : m_paramPictures[list - 1];
        for (int k = 0; k < layout->counts[list]; ++k, ++next) {
            if (next >= sprites.GetSize())
                return;
            target.Add(sprites[next]);
        }
    }
}

CObject* CDSPEffect::GetTitleGraphic() const
{
    return m_titlePictures.IsEmpty() ? nullptr : m_titlePictures[0];
}

CObject* CDSPEffect::GetParamGraphic(int param) const
{
    if (param < 1 || param >= kEffectParams)
        param = 0;
    const int position = PicturePosition(m_kinds[param], m_values[param]);
    const CObArray& list = m_paramPictures[param];
    if (position < 0 || list.GetSize() < position + 1)
        return nullptr;
    return list[position];
}
