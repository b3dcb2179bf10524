#include "host/AudioSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "host/Audio.h"
#include "host/Errors.h"

namespace host {
namespace {

constexpr double TAU = 6.283185307179586;

// One period of a sine, for cheap oscillators (linear interpolation between entries).
class SineTable {
 public:
  SineTable() {
    for (size_t i = 0; i <= SIZE; ++i) table_[i] = static_cast<float>(std::sin(TAU * i / SIZE));
  }
  // `phase` in cycles (any real number).
  float operator()(double phase) const {
    const double wrapped = (phase - std::floor(phase)) * SIZE;
    const size_t i = static_cast<size_t>(wrapped);
    const float frac = static_cast<float>(wrapped - static_cast<double>(i));
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
  }
  // `phase` as a fraction of a cycle in 32-bit fixed point: oscillators step it by an integer.
  float Fixed(uint32_t phase) const {
    const uint32_t i = phase >> (32 - BITS);
    const float frac =
        static_cast<float>(phase & ((1u << (32 - BITS)) - 1)) * (1.0f / (1u << (32 - BITS)));
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
  }
  // The fixed-point phase step of `hertz` at `rate` samples per second.
  static uint32_t Step(double hertz, int rate) {
    const double cycles = hertz / rate;
    return static_cast<uint32_t>((cycles - std::floor(cycles)) * 4294967296.0);
  }

 private:
  static constexpr int BITS = 12;
  static constexpr size_t SIZE = size_t{1} << BITS;
  std::array<float, SIZE + 1> table_{};
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

// Reproducible white noise.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// A one-pole low-pass filter.
class LowPass {
 public:
  float Step(float x, float cutoff, int rate) {
    const float a = 1.0f - std::exp(-static_cast<float>(TAU) * cutoff / static_cast<float>(rate));
    y_ += (x - y_) * a;
    return y_;
  }

 private:
  float y_ = 0.0f;
};

double Note(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// An envelope: linear attack, then exponential decay with time constant `decay`, and a short
// fade to zero at `length` so nothing clicks.
float Envelope(double t, double attack, double decay, double length) {
  if (t < 0.0 || t >= length) return 0.0f;
  double e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
  const double fade = std::min(0.01, length * 0.2);
  if (t > length - fade) e *= (length - t) / fade;
  return static_cast<float>(e);
}

// The timbres of the music: sums of sine partials with their own decays.
enum class Timbre { Marimba, Pad, Bass, Pluck, Bell };

struct NoteEvent {
  double start;   // seconds
  double length;  // seconds, release included
  int midi;
  float gain;
  Timbre timbre;
};

// A timbre: up to four sine partials (frequency ratio, level, decay per second) under an
// envelope (attack seconds, then an exponential decay with time constant `decay`; a pad
// swells in and out instead).
struct Partial {
  double ratio;
  float level;
  float decayRate;  // 1/s; 0: steady
};
struct TimbreDef {
  std::array<Partial, 4> partials;
  int count;
  double attack;
  double decay;
  bool swell;
};

const TimbreDef& Def(Timbre timbre) {
  static const TimbreDef MARIMBA{
      {{{1.0, 1.0f, 0.0f}, {4.0, 0.30f, 18.0f}, {10.0, 0.10f, 40.0f}}}, 3, 0.004, 0.28, false};
  static const TimbreDef PAD{
      {{{1.0, 0.6f, 0.0f}, {1.003, 0.35f, 0.0f}, {2.0, 0.18f, 0.0f}}}, 3, 0.0, 0.0, true};
  static const TimbreDef BASS{
      {{{1.0, 1.0f, 0.0f}, {2.0, 0.35f, 0.0f}, {3.0, 0.10f, 0.0f}}}, 3, 0.006, 0.45, false};
  static const TimbreDef PLUCK{
      {{{1.0, 1.0f, 0.0f}, {2.0, 0.45f, 6.0f}, {3.0, 0.25f, 9.0f}, {5.0, 0.12f, 14.0f}}},
      4,
      0.003,
      0.35,
      false};
  static const TimbreDef BELL{
      {{{1.0, 1.0f, 0.0f}, {2.76, 0.40f, 5.0f}, {5.40, 0.20f, 9.0f}, {8.93, 0.10f, 14.0f}}},
      4,
      0.002,
      0.45,
      false};
  switch (timbre) {
    case Timbre::Marimba:
      return MARIMBA;
    case Timbre::Pad:
      return PAD;
    case Timbre::Bass:
      return BASS;
    case Timbre::Pluck:
      return PLUCK;
    case Timbre::Bell:
      return BELL;
  }
  return MARIMBA;
}

// Adds a note into `out`; with `wrap` the samples past the end continue at the start (loops).
// Decays advance by one multiplication per sample, so a loop of many notes is quick to make.
void AddNote(std::vector<float>& out, int rate, const NoteEvent& n, bool wrap) {
  const TimbreDef& def = Def(n.timbre);
  const double f = Note(n.midi);
  const size_t total = out.size();
  const size_t first = static_cast<size_t>(n.start * rate);
  const size_t count = static_cast<size_t>(n.length * rate);
  const size_t attack = static_cast<size_t>(def.attack * rate);
  const size_t fade = static_cast<size_t>(std::min(0.01, n.length * 0.2) * rate);
  const float envelopeStep =
      def.decay > 0.0 ? static_cast<float>(std::exp(-1.0 / (def.decay * rate))) : 1.0f;
  std::array<float, 4> level{};
  std::array<float, 4> step{};
  std::array<uint32_t, 4> phase{};
  std::array<uint32_t, 4> advance{};
  for (int p = 0; p < def.count; ++p) {
    level[p] = def.partials[p].level;
    step[p] = static_cast<float>(std::exp(-def.partials[p].decayRate / rate));
    advance[p] = SineTable::Step(f * def.partials[p].ratio, rate);
  }
  const SineTable& sine = Sine();
  const float swellIn = 1.0f / (0.35f * static_cast<float>(rate));    // in over 0.35 s
  const float swellOut = 1.0f / (0.35f * static_cast<float>(count));  // out over the last 35 %
  float envelope = 1.0f;
  for (size_t k = 0; k < count; ++k) {
    size_t i = first + k;
    if (i >= total) {
      if (!wrap) break;
      i %= total;
    }
    float e;
    if (def.swell) {
      const float left = static_cast<float>(count - k);
      e = std::min(1.0f, static_cast<float>(k) * swellIn) * std::min(1.0f, left * swellOut);
    } else if (k < attack) {
      e = static_cast<float>(k) / static_cast<float>(attack);
    } else {
      envelope *= envelopeStep;
      e = envelope;
    }
    if (k + fade >= count) e *= static_cast<float>(count - k) / static_cast<float>(fade + 1);
    float v = 0.0f;
    for (int p = 0; p < def.count; ++p) {
      v += level[p] * sine.Fixed(phase[p]);
      phase[p] += advance[p];
      level[p] *= step[p];
    }
    out[i] += n.gain * e * v;
  }
}

// Scales the clip so that its loudest sample is `peak`.
void Normalize(std::vector<float>& samples, float peak) {
  float max = 0.0f;
  for (float x : samples) max = std::max(max, std::abs(x));
  if (max <= 0.0f) return;
  const float k = peak / max;
  for (float& x : samples) x *= k;
}

AudioClip Clip(std::string_view name, int rate, std::vector<float> samples) {
  AudioClip clip;
  clip.name = std::string(name);
  clip.sampleRate = rate;
  clip.samples = std::move(samples);
  return clip;
}

// A sine whose pitch glides exponentially from `from` to `to` Hz over `glide` seconds.
std::vector<float> Chirp(double seconds, double from, double to, double glide, double attack,
                         double decay, int rate = AudioSynth::EFFECT_RATE) {
  std::vector<float> out(static_cast<size_t>(seconds * rate));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double g = std::min(1.0, t / glide);
    const double f = from * std::pow(to / from, g);
    phase += f / rate;
    out[i] = Envelope(t, attack, decay, seconds) * Sine()(phase);
  }
  return out;
}

void AddNoise(std::vector<float>& out, uint32_t seed, float gain, double attack, double decay,
              const std::function<float(double)>& cutoff, int rate = AudioSynth::EFFECT_RATE) {
  Noise noise(seed);
  LowPass low;
  const double seconds = static_cast<double>(out.size()) / rate;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    out[i] += gain * Envelope(t, attack, decay, seconds) * low.Step(noise.Next(), cutoff(t), rate);
  }
}

std::vector<float> Silence(double seconds, int rate = AudioSynth::EFFECT_RATE) {
  return std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f);
}

// ---- effects ----

std::vector<float> GrabItem() {
  auto out = Chirp(0.09, 900.0, 1400.0, 0.04, 0.002, 0.018);
  AddNoise(out, 11, 0.35f, 0.001, 0.006, [](double) { return 4000.0f; });
  Normalize(out, 0.55f);
  return out;
}

std::vector<float> DropItem() {
  auto out = Chirp(0.26, 150.0, 52.0, 0.12, 0.003, 0.065);
  AddNoise(out, 23, 0.5f, 0.001, 0.025,
           [](double t) { return static_cast<float>(900.0 - 3000.0 * t); });
  Normalize(out, 0.85f);
  return out;
}

std::vector<float> TapItem() {
  auto out = Chirp(0.10, 520.0, 820.0, 0.03, 0.002, 0.025);
  const auto overtone = Chirp(0.10, 1040.0, 1640.0, 0.03, 0.002, 0.012);
  for (size_t i = 0; i < out.size(); ++i) out[i] += 0.25f * overtone[i];
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> DropInHole() {
  auto out = Chirp(0.36, 640.0, 220.0, 0.16, 0.004, 0.09);
  const auto thump = Chirp(0.36, 120.0, 60.0, 0.1, 0.01, 0.08);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / AudioSynth::EFFECT_RATE;
    out[i] +=
        t > 0.06 ? 0.7f * thump[i - static_cast<size_t>(0.06 * AudioSynth::EFFECT_RATE)] : 0.0f;
  }
  Normalize(out, 0.7f);
  return out;
}

std::vector<float> Matched() {
  auto out = Silence(0.9);
  // C6, E6, G6 struck one after another: a bright rising chime.
  const int notes[] = {84, 88, 91};
  for (int i = 0; i < 3; ++i) {
    AddNote(out, AudioSynth::EFFECT_RATE,
            {0.07 * i, 0.9 - 0.07 * i, notes[i], 1.0f - 0.12f * i, Timbre::Bell}, false);
  }
  Normalize(out, 0.7f);
  return out;
}

std::vector<float> Poof() {
  auto out = Silence(0.45);
  AddNoise(out, 37, 1.0f, 0.02, 0.11,
           [](double t) { return static_cast<float>(2600.0 * std::exp(-t * 5.0) + 300.0); });
  Normalize(out, 0.55f);
  return out;
}

// A whirlwind: two noise bands whose cutoffs sweep up and down against each other, so the wind
// seems to circle; it swells in and dies away over the tornado's run.
std::vector<float> Tornado() {
  auto out = Silence(4.0);
  AddNoise(out, 41, 1.0f, 0.5, 0.9, [](double t) {
    return static_cast<float>(650.0 + 450.0 * std::sin(2.0 * 3.14159265 * 1.3 * t));
  });
  AddNoise(out, 43, 0.6f, 0.3, 1.1, [](double t) {
    return static_cast<float>(1500.0 + 700.0 * std::sin(2.0 * 3.14159265 * 1.3 * t + 2.1));
  });
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> WrongMatch() {
  const int rate = AudioSynth::EFFECT_RATE;
  auto out = Silence(0.42);
  LowPass low;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Two short buzzes: detuned low tones rich in harmonics, softened by a low-pass.
    const float gate = Envelope(t, 0.008, 0.2, 0.16) + Envelope(t - 0.21, 0.008, 0.2, 0.18);
    float tone = 0.0f;
    for (int h = 1; h <= 7; ++h) {
      tone += (Sine()(98.0 * h * t) + Sine()(103.5 * h * t)) / static_cast<float>(h);
    }
    out[i] = gate * low.Step(tone, 900.0f, rate);
  }
  Normalize(out, 0.5f);
  return out;
}

std::vector<float> ClickButton() {
  auto out = Chirp(0.06, 1900.0, 1500.0, 0.02, 0.0008, 0.008);
  AddNoise(out, 53, 0.4f, 0.0005, 0.004, [](double) { return 6000.0f; });
  Normalize(out, 0.5f);
  return out;
}

std::vector<float> Coin() {
  auto out = Silence(0.35);
  // B6 then E7, a fourth up and quick: the bright ping of a coin landing.
  AddNote(out, AudioSynth::EFFECT_RATE, {0.0, 0.12, 95, 0.7f, Timbre::Bell}, false);
  AddNote(out, AudioSynth::EFFECT_RATE, {0.05, 0.30, 100, 1.0f, Timbre::Bell}, false);
  Normalize(out, 0.5f);
  return out;
}

std::vector<float> Win() {
  const int rate = AudioSynth::EFFECT_RATE;
  auto out = Silence(2.0);
  // C5 E5 G5 C6 quickly up, then the major chord rings with a sparkle on top.
  const int run[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    AddNote(out, rate, {0.11 * i, 0.4, run[i], 0.8f, Timbre::Pluck}, false);
  for (int m : {60, 72, 76, 79, 84})
    AddNote(out, rate, {0.48, 1.5, m, 0.45f, Timbre::Pluck}, false);
  for (int i = 0; i < 4; ++i)
    AddNote(out, rate, {0.55 + 0.09 * i, 0.6, 96 + (i % 2) * 3, 0.18f, Timbre::Bell}, false);
  Normalize(out, 0.8f);
  return out;
}

// ---- music ----

struct Song {
  double bpm;
  int bars;
  std::vector<std::array<int, 3>> chords;  // one per bar: root, third, fifth (MIDI)
  std::vector<int> melody;                 // eighth notes over the whole loop; -1: rest
  bool busy;                               // bass on every beat and a shaker (game music)
};

std::vector<float> Music(const Song& song) {
  const int rate = AudioSynth::MUSIC_RATE;
  const double beat = 60.0 / song.bpm;
  const double bar = 4.0 * beat;
  auto out = Silence(bar * song.bars, rate);
  for (int b = 0; b < song.bars; ++b) {
    const auto& chord = song.chords[static_cast<size_t>(b) % song.chords.size()];
    const double t0 = b * bar;
    for (int m : chord) AddNote(out, rate, {t0, bar * 1.15, m, 0.16f, Timbre::Pad}, true);
    const int bassBeats = song.busy ? 4 : 2;
    for (int k = 0; k < bassBeats; ++k) {
      const int m = chord[0] - 24 + ((k % 2 == 1 && song.busy) ? 7 : 0);
      AddNote(out, rate,
              {t0 + k * (4.0 / bassBeats) * beat, beat * (4.0 / bassBeats) * 0.95, m, 0.5f,
               Timbre::Bass},
              true);
    }
  }
  for (size_t i = 0; i < song.melody.size(); ++i) {
    if (song.melody[i] < 0) continue;
    AddNote(
        out, rate,
        {static_cast<double>(i) * beat * 0.5, beat * 1.3, song.melody[i], 0.34f, Timbre::Marimba},
        true);
  }
  if (song.busy) {
    // A soft shaker on the off-beats.
    Noise noise(71);
    LowPass low;
    const size_t hit = static_cast<size_t>(0.05 * rate);
    for (int k = 0; k < song.bars * 4; ++k) {
      const size_t first = static_cast<size_t>((k + 0.5) * beat * rate);
      for (size_t j = 0; j < hit && first + j < out.size(); ++j) {
        const double t = static_cast<double>(j) / rate;
        const float x = noise.Next();
        out[first + j] +=
            0.05f * Envelope(t, 0.002, 0.012, 0.05) * (x - low.Step(x, 3000.0f, rate));
      }
    }
  }
  Normalize(out, 0.6f);
  return out;
}

// Tempo (beats a minute) and length of the loops: four bars of four beats.
constexpr double MENU_SONG_BPM = 100.0;
constexpr double GAME_SONG_BPM = 116.0;
constexpr int SONG_BARS = 4;
constexpr double MENU_SONG_SECONDS = SONG_BARS * 4 * 60.0 / MENU_SONG_BPM;
constexpr double GAME_SONG_SECONDS = SONG_BARS * 4 * 60.0 / GAME_SONG_BPM;

std::vector<float> MenuMusic() {
  // F major, calm: F, Dm, Bb, C, with a gentle tune.
  Song song{MENU_SONG_BPM,
            SONG_BARS,
            {{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}},
            {},
            false};
  const int tune[] = {77, -1, 81, 79, 77, -1, 72, -1, 74, -1, 77, 74, 72, -1, 69, -1,
                      70, -1, 74, 72, 70, -1, 65, 67, 72, -1, 76, 74, 72, -1, -1, -1};
  song.melody.assign(std::begin(tune), std::end(tune));
  return Music(song);
}

std::vector<float> GameMusic() {
  // C major, bouncy: C, Am, F, G.
  Song song{
      GAME_SONG_BPM, SONG_BARS, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, {}, true};
  const int tune[] = {72, 76, 79, 76, 72, -1, 74, 76, 69, 72, 76, 72, 69, -1, 71, 72,
                      65, 69, 72, 69, 77, -1, 76, 74, 67, 71, 74, 71, 79, 77, 76, 74};
  song.melody.assign(std::begin(tune), std::end(tune));
  return Music(song);
}

struct Recipe {
  std::string_view name;
  int rate;
  double seconds;  // what `make` returns: floor(seconds × rate) samples
  std::vector<float> (*make)();
};

const Recipe RECIPES[] = {
    {"GrabItem", AudioSynth::EFFECT_RATE, 0.09, GrabItem},
    {"DropItem", AudioSynth::EFFECT_RATE, 0.26, DropItem},
    {"TapItem", AudioSynth::EFFECT_RATE, 0.10, TapItem},
    {"DropInHole", AudioSynth::EFFECT_RATE, 0.36, DropInHole},
    {"Matched", AudioSynth::EFFECT_RATE, 0.9, Matched},
    {"Poof", AudioSynth::EFFECT_RATE, 0.45, Poof},
    {"WrongMatch", AudioSynth::EFFECT_RATE, 0.42, WrongMatch},
    {"ClickButton", AudioSynth::EFFECT_RATE, 0.06, ClickButton},
    {"Win", AudioSynth::EFFECT_RATE, 2.0, Win},
    {"Coin", AudioSynth::EFFECT_RATE, 0.35, Coin},
    {"Tornado", AudioSynth::EFFECT_RATE, 4.0, Tornado},
    {"MenuMusic", AudioSynth::MUSIC_RATE, MENU_SONG_SECONDS, MenuMusic},
    {"GameMusic", AudioSynth::MUSIC_RATE, GAME_SONG_SECONDS, GameMusic},
};

}  // namespace

const std::vector<std::string_view>& AudioSynth::Names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const Recipe& r : RECIPES) n.push_back(r.name);
    return n;
  }();
  return names;
}

AudioClip AudioSynth::Make(std::string_view name) {
  for (const Recipe& r : RECIPES) {
    if (r.name == name) return Clip(r.name, r.rate, r.make());
  }
  throw ArgumentError("no synthesised sound is named \"" + std::string(name) + "\"");
}

std::vector<AudioClip> AudioSynth::GameClips() {
  std::vector<AudioClip> clips;
  for (const Recipe& r : RECIPES)
    clips.push_back(AudioClip::MakeLater(std::string(r.name), r.rate, r.seconds, r.make));
  return clips;
}

void AudioSynth::AddGameClips(Audio& audio) {
  for (AudioClip& clip : GameClips()) audio.AddClip(std::move(clip));
}

}  // namespace host
