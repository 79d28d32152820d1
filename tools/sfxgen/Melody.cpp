/*
 * Reads a text score into notes and plays them through Synth into one buffer. Parse splits the
 * text at white space and hands each name to ParseNoteName, which gives a MIDI number or -1 for a
 * rest. Render then walks the notes with a running step count that fixes each start time.
 */
#include "sfxgen/Melody.h"

#include <cctype>
#include <sstream>
#include <stdexcept>
#include <string>

namespace sfxgen {

namespace {

int ParseNoteName(const std::string& name, const std::string& token) {
    // Semitones above C, indexed from A; octaves begin at C, so A and B are the highest.
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name == "r") return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name.empty() ? ' ' : name[0])));
    if (letter < 'A' || letter > 'G') throw std::runtime_error("melody: bad note \"" + token + "\"");
    int semitone = kSemitones[letter - 'A'];
    std::size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at >= name.size() || name.find_first_not_of("0123456789", at) != std::string::npos)
        throw std::runtime_error("melody: bad octave in \"" + token + "\"");
    const int octave = std::stoi(name.substr(at));
    // C4 gives 12 * 5 + 0 = 60. Cb4 gives 59, the same as B3. The lowest result is 11, so no pitch
    // collides with the rest's -1.
    return 12 * (octave + 1) + semitone;
}

}  // namespace

std::vector<Note> Melody::Parse(std::string_view score) {
    std::vector<Note> notes;
    std::istringstream in{std::string(score)};
    for (std::string token; in >> token;) {
        const auto colon = token.find(':');
        const std::string steps = colon == std::string::npos ? "" : token.substr(colon + 1);
        if (steps.empty() || steps.find_first_not_of("0123456789") != std::string::npos || std::stoi(steps) <= 0)
            throw std::runtime_error("melody: bad length in \"" + token + "\"");
        notes.push_back({ParseNoteName(token.substr(0, colon), token), std::stoi(steps)});
    }
    return notes;
}

SoundBuffer Melody::Render(const std::vector<Note>& notes, double stepSeconds, const Tone& voice, double gate,
                           int sampleRate) {
    SoundBuffer line(sampleRate);
    int step = 0;
    for (const Note& note : notes) {
        if (note.midi >= 0) {
            Tone tone = voice;
            tone.startHz = tone.endHz = Synth::NoteHz(note.midi);
            // The gate shortens only the sound: 2 steps of 0.1 s at gate 0.9 last 0.18 s, yet the
            // next note starts at 0.2 s.
            tone.seconds = note.steps * stepSeconds * gate;
            line.Mix(Synth::Render(tone, sampleRate), step * stepSeconds);
        }
        // Rests advance too, but a closing rest adds no samples.
        step += note.steps;
    }
    return line;
}

}  // namespace sfxgen
