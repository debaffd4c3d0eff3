// The track's store of rendered offline effects: up to 8 slots of 30 values.
#include "model/Trk.h"

namespace {

// AddEffect fills the slots in order, GetEffect unpacks one, and ApplyEffects hands the used ones,
// lowest first, to a renderer along with the track itself. The renderer and the saver are
// installed from outside and shared by all tracks. A renderer must be set before ApplyEffects
// meets a used slot, or it fails; without a saver the saving is just skipped.
TrackEffectRenderer& Renderer()
{
    // Built on the first call, so a setter may run even during another file's static
    // initialisation.
    static TrackEffectRenderer renderer;
    return renderer;
}

TrackSaver& Saver()
{
    static TrackSaver saver;
    return saver;
}

}  // namespace

void SetTrackEffectRenderer(TrackEffectRenderer renderer) { Renderer() = std::move(renderer); }
void SetTrackSaver(TrackSaver saver) { Saver() = std::move(saver); }
const TrackEffectRenderer& GetTrackEffectRenderer() { return Renderer(); }

void CTrk::ClearEffects()
{
    m_effectCount = 0;
    m_effectCursor = 0;
    for (double& value : m_effectValues)
        value = 0.0;
    for (int i = 0; i < 22; ++i)
        m_effectTypes[i] = 0;
    m_effectNames.RemoveAll();
}

BOOL CTrk::HasEffects() const
{
    for (int i = 0; i < 22; ++i)
        if (m_effectTypes[i] != 0)
            return 1;
    return 0;
}

int CTrk::AddEffect(const TrackEffectSlot& effect)
{
    if (m_effectCount >= kEffectSlots)
        return 0;
    m_effectNames.Add(effect.name);
    m_effectTypes[m_effectCount] = effect.type;
    // Five groups of six follow each other in a slot: parameter 2 of slot 1 has its value at 30 +
    // 2 = 32 and its kind at 30 + 24 + 2 = 56.
    double* slot = m_effectValues + m_effectCount * kEffectSlotValues;
    for (int p = 0; p < 6; ++p) {
        slot[p] = effect.values[p];
        slot[6 + p] = effect.units[p];
        slot[12 + p] = effect.minimums[p];
        slot[18 + p] = effect.maximums[p];
        slot[24 + p] = effect.kinds[p];
    }
    ++m_effectCount;
    return 1;
}

// A unit or control-kind word kept as a double: a stored value that is no
// number or lies outside the word's range (a damaged file) gives 0.
static SHORT StoredWord(double value)
{
    return value >= -32768.0 && value <= 32767.0 ? static_cast<SHORT>(value) : SHORT(0);
}

int CTrk::GetEffect(int slot, TrackEffectSlot& effect)
{
    if (slot < 0 || slot > 21)
        return 0;
    effect.type = m_effectTypes[slot];
    // LoadHeader reads types and values but no names, so a used slot may have none and then gets
    // an empty string.
    effect.name = slot < m_effectNames.GetSize() ? m_effectNames[slot] : CString();
    // Only the first slots have stored parameters: a type word in a later
    // slot (a damaged or newer file) reads as a slot without parameters.
    if (effect.type == 0 || slot >= kEffectSlots) {
        for (int p = 0; p < 6; ++p) {
            effect.values[p] = effect.units[p] = effect.minimums[p] = effect.maximums[p] = 0.0;
            effect.kinds[p] = 2;
        }
        // Reading an unused slot also wipes its stored values, so this call can change the track.
        if (effect.type == 0 && slot < kEffectSlots)
            for (int i = 0; i < kEffectSlotValues; ++i)
                m_effectValues[slot * kEffectSlotValues + i] = 0.0;
        return 1;
    }
    const double* values = m_effectValues + slot * kEffectSlotValues;
    for (int p = 0; p < 6; ++p) {
        effect.values[p] = values[p];
        effect.units[p] = StoredWord(values[6 + p]);
        effect.minimums[p] = values[12 + p];
        effect.maximums[p] = values[18 + p];
        effect.kinds[p] = StoredWord(values[24 + p]);
    }
    return 1;
}

// A negative start applies from slot 0 and saves nothing; otherwise the track is saved after each
// effect. The first failure stops the run and returns 0, with the earlier effects still applied.
int CTrk::ApplyEffects(float tempo, const CString& folder, int start)
{
    for (int slot = start < 0 ? 0 : start; slot <= 21; ++slot) {
        if (m_effectTypes[slot] == 0 || slot >= kEffectSlots)
            continue;
        TrackEffectSlot effect;
        GetEffect(slot, effect);
        if (!Renderer() || !Renderer()(effect, *this, tempo))
            return 0;
        m_effectsApplied = 1;
        if (start >= 0 && Saver()) {
            const CString saved = m_path;
            // The saver finds its target in m_path, so the path is swapped for the call. Slot 0
            // goes to "1.trk"; the folder is joined as it is and must bring its own separator.
            m_path = folder + CString(static_cast<char>('1' + slot)) + ".trk";
            Saver()(*this);
            m_path = saved;
        }
    }
    return 1;
}

void CTrk::CopyEffectsTo(CTrk& other) const
{
    for (int i = 0; i < kEffectValues; ++i)
        other.m_effectValues[i] = m_effectValues[i];
    for (int i = 0; i < kEffectTypes; ++i)
        other.m_effectTypes[i] = m_effectTypes[i];
    // Add appends, so old names left here would push the copied ones out of line with their slots.
    other.m_effectNames.RemoveAll();
    for (int i = 0; i < m_effectNames.GetSize(); ++i)
        other.m_effectNames.Add(m_effectNames[i]);
}
