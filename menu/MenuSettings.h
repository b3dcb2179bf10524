#pragma once

#include <string>

#include "host/Behaviour.h"

class Page;
namespace host {
class AudioSource;
class SceneObject;
class UIImage;
}  // namespace host

// The menu's settings: a button that opens a page with three switches: music and sound
// effects, which flip the stored mute switches and apply them to the mixer at once, and the
// colour-blind aid (a symbol on every item, from the next level on); and a button that writes
// the support mail. The page's close button plays its closing animation and brings the
// button back. While the page shows, the
// level map takes no input (IsShowing).
class MenuSettings : public host::Behaviour {
 public:
  host::SceneObject* _parentObject = nullptr;       // the button and the page
  host::SceneObject* _pauseButtonObject = nullptr;  // the settings button
  host::SceneObject* _pausePageObject = nullptr;    // the page
  Page* _page = nullptr;  // on the page's object: its "Close" animators and closing step
  host::AudioSource* _clickSfx = nullptr;
  host::UIImage* _musicButtonImage = nullptr;
  host::UIImage* _sfxButtonImage = nullptr;
  host::UIImage* _colorBlindAssistButtonImage = nullptr;
  std::string _onSprite;   // a switch that lets its sound through
  std::string _offSprite;  // a muted one, or the aid off
  bool cantClick = false;

  void OpenSettings();
  void OnCloseClick();
  void OnMusicButtonClick();
  void OnSfxButtonClick();
  void OnColorBlindAssistClick();
  // Hands the support mail to the mail program; ignored while the page closes.
  void OnSupportClick();
  // Escape, or the phone's back button, on the open page: its close button. False when the
  // page is not open.
  bool OnBackKey();

  bool IsShowing() const;

  void Start() override;
  void Update() override;

 private:
  void PlayClick() const;
  // The switches' images from the stored preferences.
  void Refresh() const;
};
