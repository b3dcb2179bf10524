#include "host/backends/sdl_gl/SdlAudioOut.h"

#include <SDL.h>

#include "host/backends/sdl_gl/VoiceMixer.h"

namespace host {

std::unique_ptr<SdlAudioOut> SdlAudioOut::Open(std::string& error) {
  // Subsystem starts are counted by SDL: this one is undone by the destructor.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // The object exists before the device so that the callback's user data is set at open time;
  // its mixer is made once the device has said its rate, and until then the callback is silent.
  auto out = std::unique_ptr<SdlAudioOut>(new SdlAudioOut());
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 11 ms per callback: taps are heard at once
  want.callback = &SdlAudioOut::Callback;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // The device runs at the rate it prefers; the mixer resamples to it.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (out->device_ == 0) {
    error = SDL_GetError();
    return nullptr;  // the destructor leaves the subsystem again
  }
  SDL_LockAudioDevice(out->device_);
  out->mixer_ = std::make_unique<VoiceMixer>(have.freq);
  SDL_UnlockAudioDevice(out->device_);
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlAudioOut::~SdlAudioOut() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOut::Callback(void* self, uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlAudioOut*>(self);
  if (!out->mixer_) {
    SDL_memset(stream, 0, static_cast<size_t>(bytes));
    return;
  }
  out->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

int SdlAudioOut::SampleRate() const {
  return mixer_->DeviceRate();
}

void SdlAudioOut::Start(const AudioVoice& voice) {
  // A clip made on demand is made here, before the device is locked: the callback never waits.
  if (voice.clip) (void)voice.clip->Pcm();
  SDL_LockAudioDevice(device_);
  mixer_->Start(voice);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioOut::Stop(uint64_t voice) {
  SDL_LockAudioDevice(device_);
  mixer_->Stop(voice);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioOut::SetVolume(uint64_t voice, float volume) {
  SDL_LockAudioDevice(device_);
  mixer_->SetVolume(voice, volume);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioOut::SetGroupGain(const std::string& group, float gain) {
  SDL_LockAudioDevice(device_);
  mixer_->SetGroupGain(group, gain);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace host
