/*
 * Turns a fixed table of help topics into one string in the bubble-help format. Each row becomes a
 * record of its own: the key in quotes, the title, the text lines and a closing mark, with a blank
 * line after it. The table uses plain '\n' inside its texts, and the writer changes these to the
 * CR LF pairs used for the rest of the output. Nothing is read from outside, so the result is the
 * same on every call.
 */
#include "HelpText.h"

namespace skin {

namespace {

// All three pointers refer to string literals, which last for the whole run, so a topic owns
// nothing and needs no clean-up. None of them may be null: the writer appends the first two as C
// strings and walks through the third until its closing zero. For a topic without text, use ""
// instead.
struct Topic {
    // Written between double quotes without any escaping, so a key must not contain a quote or a
    // line break. The writer does not look for duplicates either: two rows with the same key would
    // give two records.
    const char* key;
    // Copied as it stands and ended with CR LF, so it has to be a single line. The conversion of
    // '\n' applies to the text only; a line break in a title would go out as a bare LF and push
    // the rest of the title into the text's place.
    const char* title;  // may end in a note in brackets
    // Leave out the '\n' after the last line, because the writer ends that line itself; an extra
    // one would add an empty line before the closing mark. A line that reads #E# would look just
    // like the end of the record, so the text must not contain one.
    const char* text;   // lines separated by '\n'
};

// Rows are written in the order they stand here. They are sorted by key, but the writer neither
// searches nor sorts, so nothing in this code depends on that. The array takes its size from its
// rows and the writer loops over all of them, so a topic can be added or removed without changing
// a count.
constexpr Topic kTopics[] = {
    {"hlpx_auto_scroll", "Auto Scroll (Editing Studio)", "Keeps the play position in view.\nThe timeline scrolls along while the mix plays."},
    {"hlpx_back", "Back", "Goes back to the Control Room."},
    {"hlpx_cdplayer_controls", "CD Player", "Opens the CD player, so you can record a track from an audio CD."},
    {"hlpx_cell", "Timeline Cell (Editing Studio)", "One beat of one track.\nClick to select it; drag to select several."},
    {"hlpx_clear_session", "Clear Session", "Stops the mix and clears every track trigger recorded in this session."},
    {"hlpx_copy_sound", "Copy", "Copies the selected track's sound to the clipboard."},
    {"hlpx_cross_fader", "Crossfader", "Slides the sound between deck A and deck B.\nClick the A or B end to jump there; the middle plays both."},
    {"hlpx_cut_sound", "Cut", "Copies the selected track's sound to the clipboard and empties the track."},
    {"hlpx_draw", "Draw (Editing Studio)", "Click cells to place the selected track on the timeline."},
    {"hlpx_dsp_icon", "Effect (FX Studio)", "The effect in this slot. Click it to change its settings."},
    {"hlpx_ed_track_indicator", "Track Light (Editing Studio)", "Shows which tracks hold sounds. Click a light to select its track."},
    {"hlpx_ed_track_name_display", "Track Name (Editing Studio)", "The name of the selected track."},
    {"hlpx_edit_copy", "Copy Cells", "Copies the selected timeline cells."},
    {"hlpx_edit_counter", "Position (Editing Studio)", "Bar, beat and tick of the play position.\nClick it to type a position."},
    {"hlpx_edit_cut", "Cut Cells", "Copies the selected timeline cells and clears them."},
    {"hlpx_edit_panning", "Pan (Editing Studio)", "Places the selected track between left and right."},
    {"hlpx_edit_paste", "Paste Cells", "Pastes copied cells at the selection."},
    {"hlpx_edit_pitch", "Pitch (Editing Studio)", "Raises or lowers the selected track in semitones."},
    {"hlpx_edit_sound_file", "Edit Sound File", "Opens the track's sound in your wave editor."},
    {"hlpx_edit_tempo", "Tempo (Editing Studio)", "The mix tempo in beats per minute."},
    {"hlpx_edit_volume", "Volume (Editing Studio)", "The loudness of the selected track."},
    {"hlpx_editing", "Editing Studio", "Arrange the mix bar by bar on the performance timeline."},
    {"hlpx_effect_name", "Effect Name (FX Studio)", "The name of the effect chain on this track."},
    {"hlpx_effect_type_name", "Effect Type (FX Studio)", "The kind of effect in the selected slot."},
    {"hlpx_erase", "Erase (Editing Studio)", "Click cells to remove the selected track from them."},
    {"hlpx_export", "Export", "Writes the whole mix to a WAV file."},
    {"hlpx_fader", "Fader", "Drag to change the value."},
    {"hlpx_fader_details", "Fader (drag or use the arrow keys)", "Drag the fader, or use the arrow keys for fine steps."},
    {"hlpx_fx", "FX Studio", "Opens the FX Studio, where you put effects on the selected track."},
    {"hlpx_fx_selector", "Effect Slot (FX Studio)", "Chooses which of the five effect slots you are editing."},
    {"hlpx_gain_adjustment", "Gain", "Makes the take louder or quieter."},
    {"hlpx_help", "Help (on)", "Help is on: rest the pointer on any control to read about it.\nClick Help again to turn it off."},
    {"hlpx_help_off", "Help (off)", "Click to turn help on. Then rest the pointer on a control to read about it."},
    {"hlpx_korvel_cap", "Velmaro", "The studio's name. Click it to see the credits."},
    {"hlpx_load_preset", "Load Preset", "Loads an effect chain saved earlier."},
    {"hlpx_load_sound", "Load Sound", "Loads a WAV or track file into the selected track."},
    {"hlpx_load_to_mix", "Load To Mix", "Puts the recorded take into the mix as a new track."},
    {"hlpx_load_track", "Load Track", "Loads a sound into the selected track."},
    {"hlpx_loop_length", "Loop Length (FX Studio)", "How many bars the effect preview loops."},
    {"hlpx_marker_trough", "Marker Bar (Editing Studio)", "Click here to place a marker."},
    {"hlpx_measure_markers", "Bar Ruler (Editing Studio)", "Bar numbers of the timeline. Click to move the play position."},
    {"hlpx_metronome", "Metronome", "Ticks on every beat while you record."},
    {"hlpx_mix_megs_display", "Mix Size", "The title of the mix and the memory its sounds take."},
    {"hlpx_mute", "Mute", "Silences the selected track."},
    {"hlpx_new_mix", "New Mix", "Starts a new, empty mix."},
    {"hlpx_none", "Nothing Here", "Rest the pointer on a control to read about it."},
    {"hlpx_open_mix", "Open Mix", "Opens a mix from disk."},
    {"hlpx_options", "Options", "Sound card, performance and display settings."},
    {"hlpx_panning", "Pan", "Places the selected track between left and right.\nClick PAN, then drag up or down."},
    {"hlpx_paste_sound", "Paste", "Pastes the clipboard's sound into the selected track."},
    {"hlpx_pitch", "Pitch", "Raises or lowers the selected track by up to two octaves."},
    {"hlpx_play_fx", "Play (FX Studio)", "Plays the track with its effects."},
    {"hlpx_play_mix", "Play", "Starts the mix. Press the track keys to bring tracks in."},
    {"hlpx_play_recording", "Play (Recording Studio)", "Plays the take you recorded."},
    {"hlpx_quantize", "Quantize (Editing Studio)", "Snaps new cells to whole beats."},
    {"hlpx_quit", "Quit", "Closes the studio. You are asked to save a changed mix first."},
    {"hlpx_record_mix", "Record", "Records your performance: every track you trigger is written to the timeline."},
    {"hlpx_record_recording", "Record (Recording Studio)", "Starts recording from the sound card's input."},
    {"hlpx_recording", "Recording Studio", "Record your own sounds from a microphone, line in or CD."},
    {"hlpx_remix_bar_pulse", "Bar Lamps", "Count the bars of the mix: one lamp for each bar."},
    {"hlpx_remix_counter", "Position", "Bar, beat and tick of the play position."},
    {"hlpx_remix_lock", "Lock", "Keeps the selected track playing when you let go of its key."},
    {"hlpx_remix_macros", "Macros", "Twelve stored track combinations.\nClick to recall; hold for a second to store the tracks that play now."},
    {"hlpx_remix_pulse", "Beat Lamps", "Flash on each beat of the bar."},
    {"hlpx_remix_solo", "Solo", "Plays only the selected track."},
    {"hlpx_remix_strobe", "Strobe", "Spins while its deck plays; drag the platter to scratch."},
    {"hlpx_remix_tempo_slider", "Tempo Dial", "Sets the tempo of the mix. Click TEMPO, then drag."},
    {"hlpx_remix_transformer_a", "Transformer A", "Cuts deck A in and out in rhythm while held."},
    {"hlpx_remix_transformer_b", "Transformer B", "Cuts deck B in and out in rhythm while held."},
    {"hlpx_remixing", "Remix Studio", "Play the mix live: trigger tracks, scratch and add effects."},
    {"hlpx_return", "Return", "Goes back to where you came from."},
    {"hlpx_save_as_track", "Save As Track", "Saves the sound with its effects as a new track file."},
    {"hlpx_save_mix", "Save Mix", "Saves the mix to disk."},
    {"hlpx_save_preset", "Save Preset", "Saves this effect chain for other tracks."},
    {"hlpx_save_wav", "Save WAV", "Saves the take as a WAV file."},
    {"hlpx_scroll", "Scroll (Editing Studio)", "Moves the timeline left or right."},
    {"hlpx_select", "Select (Editing Studio)", "Drag over cells to select them."},
    {"hlpx_set_marker", "Set Marker", "Places a marker at the play position."},
    {"hlpx_silence_trim", "Trim", "Cuts the silence from the start and end of the take."},
    {"hlpx_skip_back", "Skip Back", "Moves the play position back one bar."},
    {"hlpx_skip_forward", "Skip Forward", "Moves the play position forward one bar."},
    {"hlpx_solo", "Solo (Editing Studio)", "Plays only the selected track."},
    {"hlpx_stop_fx", "Stop (FX Studio)", "Stops the preview."},
    {"hlpx_stop_mix", "Stop", "Stops the mix."},
    {"hlpx_stop_recording", "Stop (Recording Studio)", "Stops recording or playback of the take."},
    {"hlpx_swev_control", "X/Y Pad", "Drag inside the pad to play the live effect.\nLeft and right, up and down move its two main settings."},
    {"hlpx_swev_effect", "SWEV Presets", "Twelve live effects. Click one to put it on the master output."},
    {"hlpx_swev_name", "Preset Name", "The live effect now in use."},
    {"hlpx_tempo", "Tempo", "The mix tempo in beats per minute."},
    {"hlpx_tiny_turntables", "Turntables", "Deck A plays tracks 9 to 16, deck B tracks 1 to 8.\nDrag a platter to scratch."},
    {"hlpx_track_indicator_lights", "Track Lights", "One light for each track: green while it plays.\nClick a light, or press its key, to play the track."},
    {"hlpx_track_name_display", "Track Name", "The name of the selected track."},
    {"hlpx_undo", "Undo", "Takes back the last change."},
    {"hlpx_volume", "Volume", "The loudness of the selected track. Click VOL, then drag."},
    {"hlpx_volume_controls", "Volume Controls", "Opens the Windows volume controls."},
    {"hlpx_zoom_level", "Zoom (Editing Studio)", "How many bars the timeline shows."},
    {"hlpx_zoom_slider", "Zoom Slider (Editing Studio)", "Drag to show more or fewer bars."},
};

}  // namespace

// Returns the complete text, line ends included. A caller that saves it should write the bytes
// unchanged: a Windows stream in text mode would expand each LF again and leave CR CR LF at the
// line ends.
std::string HelpFileText() {
    std::string out = "Velmaro bubble help. Each record: key in quotes, title, text lines, #E#.\r\n\r\n";
    for (const Topic& t : kTopics) {
        // The pieces are appended one at a time because the fields are plain character pointers,
        // and two such pointers cannot be joined with +. For the topic "hlpx_back" this gives the
        // quoted key on one line, Back on the next, then its single line of text.
        out += "\"";
        out += t.key;
        out += "\"\r\n";
        out += t.title;
        out += "\r\n";
        // Goes through the text byte by byte: "a\nb" comes out as a, CR, LF, b. Both branches
        // build a std::string because a string literal and a single char have no common type for
        // the conditional. An empty text adds nothing here, which leaves one empty line before the
        // closing mark.
        for (const char* p = t.text; *p; ++p) out += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
        // The first CR LF ends the last line of text, which puts the mark on a line of its own.
        // The two after the mark end that line and add the blank one that separates records, so
        // the last record is followed by a blank line too.
        out += "\r\n#E#\r\n\r\n";
    }
    return out;
}

}  // namespace skin
