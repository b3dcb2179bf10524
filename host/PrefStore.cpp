/*
 * Passes keys, values and defaults through unchanged and caches nothing, so each read reflects
 * what the store holds at that moment.
 */
#include "host/PrefStore.h"

#include "host/Engine.h"

// The static facade: every call goes to the running engine's store.
namespace host {

int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) {
  return Engine::Instance().Prefs().GetInt(key, defaultValue);
}
// Kinds are not converted: a key written with SetInt reads as absent here and gives defaultValue.
float Prefs::GetFloat(const std::string& key, float defaultValue) {
  return Engine::Instance().Prefs().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Engine::Instance().Prefs().GetString(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int32_t value) {
  Engine::Instance().Prefs().SetInt(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
  Engine::Instance().Prefs().SetFloat(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
  Engine::Instance().Prefs().SetString(key, value);
}
bool Prefs::HasKey(const std::string& key) {
  return Engine::Instance().Prefs().HasKey(key);
}
void Prefs::DeleteKey(const std::string& key) {
  Engine::Instance().Prefs().DeleteKey(key);
}
// Clears the one store that all callers share, not just the keys of the calling code.
void Prefs::DeleteAll() {
  Engine::Instance().Prefs().DeleteAll();
}
// Setters already write through, so this matters only for surviving a power loss.
void Prefs::Flush() {
  Engine::Instance().Prefs().Flush();
}

}  // namespace host
