/*
 * Owns the output and the clips, and keeps the mixer's raw output pointer matched to the owned
 * output from construction to destruction.
 */
#include "host/Audio.h"

#include "host/Check.h"
#include "host/Engine.h"

namespace host {

Audio::Audio(std::unique_ptr<AudioOut> out) : out_(std::move(out)) {
  mixer_.out_ = out_.get();
}

Audio::~Audio() {
  mixer_.out_ = nullptr;
}

Audio& Audio::Get() {
  return Engine::Instance().GetAudio();
}

void Audio::SetOutput(std::unique_ptr<AudioOut> out) {
  if (!PLUMVALE_CHECK(out != nullptr, "a sound output to play through")) return;
  // This destroys the old output, so the mixer's pointer must be reset straight afterwards.
  out_ = std::move(out);
  mixer_.out_ = out_.get();
  mixer_.SendGains(*out_);
}

AudioClipPtr Audio::AddClip(AudioClip clip) {
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  clips_[shared->name] = shared;
  return shared;
}

AudioClipPtr Audio::FindClip(std::string_view name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace host
