// Melody: a line of notes written as text, played by one Synth voice.
//
// A score is notes separated by spaces, each NAME:STEPS, where NAME is a letter A–G, an
// optional '#' or 'b' and an octave (C4 is middle C), or "r" for a rest, and STEPS is its
// length in steps of the tempo: "G4:2 G4:1 G4:1 C5:4 r:2".
//
// Guarantees: Parse accepts exactly that grammar and throws std::runtime_error naming the bad
// token otherwise; Render places each note at the sum of the steps before it, so several lines
// rendered with the same step length stay in time with each other.
#pragma once

#include <string_view>
#include <vector>

#include "sfxgen/SoundBuffer.h"
#include "sfxgen/Synth.h"

namespace sfxgen {

struct Note {
    int midi = -1;  // below zero: a rest
    int steps = 1;

    friend bool operator==(const Note&, const Note&) = default;
};

class Melody {
public:
    // The notes of `score`.
    static std::vector<Note> Parse(std::string_view score);
    // Plays `notes` with `voice` (its pitch and length are set per note); each note sounds for
    // `gate` of its length, so a gate below 1 detaches the notes.
    static SoundBuffer Render(const std::vector<Note>& notes, double stepSeconds, const Tone& voice, double gate = 0.9,
                              int sampleRate = 22050);
};

}  // namespace sfxgen
