/*
 * Runs the settings page, its switches and the button that opens it. Opening swaps the button for
 * the page, and closing swaps them back once the page's closing step has ended. Each switch flips
 * a stored preference, and Refresh redraws the images from those preferences, so no switch state
 * is held here. `cantClick` is set from the close press until the page is opened again.
 */
#include "menu/MenuSettings.h"

#include "core/Core.h"
#include "core/ItemPrefab.h"
#include "host/AudioSource.h"
#include "host/Input.h"
#include "host/SceneObject.h"
#include "host/UIImage.h"
#include "menu/CustomerSupportUtility.h"
#include "screens/MusicManager.h"
#include "screens/pages/Page.h"

void MenuSettings::Start() {
  // Without the start-up scene the menu is about to be left for it.
  if (Core::Instance() == nullptr) return;
  cantClick = false;
  // Forces the closed state, whatever visibility the scene was set up with.
  if (_pauseButtonObject != nullptr) _pauseButtonObject->SetActive(true);
  if (_page != nullptr) _page->Hide();
  if (_parentObject != nullptr) _parentObject->SetActive(true);
  Refresh();
}

void MenuSettings::Update() {
  if (host::Input::GetKeyDown(host::Key::Escape)) OnBackKey();
}

bool MenuSettings::IsShowing() const {
  // Tests the whole hierarchy, so a page under a hidden parent counts as closed.
  return _pausePageObject != nullptr && _pausePageObject->ActiveInHierarchy();
}

void MenuSettings::OpenSettings() {
  cantClick = false;
  if (_pauseButtonObject != nullptr) _pauseButtonObject->SetActive(false);
  if (_page != nullptr) _page->Show();
  PlayClick();
}

void MenuSettings::OnCloseClick() {
  // A second press during the closing animation would start it again.
  if (cantClick) return;
  PlayClick();
  cantClick = true;
  if (_page == nullptr) return;
  _page->Close(Page::CLOSE_SECONDS, [this] {
    // The button returns in this callback rather than at the press, so it does not appear over a
    // page that is still closing.
    if (_pauseButtonObject != nullptr) _pauseButtonObject->SetActive(true);
    _page->Hide();
  });
}

void MenuSettings::OnMusicButtonClick() {
  PlayClick();
  // The preference flips even without a MusicManager instance; only the mixer needs one. It flips
  // first so that the mixer and the images are refreshed from the new value.
  MusicManager::SetMusicIsMuted(!MusicManager::MusicIsMuted());
  if (MusicManager* music = MusicManager::Instance()) music->RefreshAudioMixer();
  Refresh();
}

void MenuSettings::OnSfxButtonClick() {
  PlayClick();
  MusicManager::SetSfxIsMuted(!MusicManager::SfxIsMuted());
  if (MusicManager* music = MusicManager::Instance()) music->RefreshAudioMixer();
  Refresh();
}

void MenuSettings::OnColorBlindAssistClick() {
  PlayClick();
  ItemPrefab::SetColorBlindAssist(!ItemPrefab::ColorBlindAssist());
  Refresh();
}

void MenuSettings::OnSupportClick() {
  if (cantClick) return;
  PlayClick();
  Plumvale::EmailManager::ShowEmail();
}

bool MenuSettings::OnBackKey() {
  if (!IsShowing()) return false;
  OnCloseClick();
  // Also true while the page is already closing: the key counts as handled although OnCloseClick
  // ignores it.
  return true;
}

void MenuSettings::PlayClick() const {
  if (_clickSfx != nullptr) _clickSfx->Play();
}

void MenuSettings::Refresh() const {
  if (_musicButtonImage != nullptr)
    _musicButtonImage->SetSpriteName(MusicManager::MusicIsMuted() ? _offSprite : _onSprite);
  if (_sfxButtonImage != nullptr)
    _sfxButtonImage->SetSpriteName(MusicManager::SfxIsMuted() ? _offSprite : _onSprite);
  // The sense is reversed here: the sound preferences say muted, so true means off, while this one
  // says enabled.
  if (_colorBlindAssistButtonImage != nullptr) {
    _colorBlindAssistButtonImage->SetSpriteName(ItemPrefab::ColorBlindAssist() ? _onSprite
                                                                               : _offSprite);
  }
}
