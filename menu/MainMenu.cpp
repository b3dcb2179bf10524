/*
 * Runs the level map: it sets up the nodes, plants, camera and harvest button, then decides when
 * the player may use them. CanPlay and isHarvesting are the shared gates; the curve camera asks
 * CanMoveCurved each frame it is not gliding. Growing and Harvesting are routines that hold a gate
 * shut while they animate plants and glide the camera, and open it at their end. A tapped node
 * comes back through Instance_OnClickButton, which stores SelectedLevel for PlayLevel and opens
 * the intro page.
 */
#include "menu/MainMenu.h"

#include "analytics/LogManager.h"
#include "core/Core.h"
#include "core/Informations.h"
#include "core/LevelDataBase.h"
#include "core/MainManager.h"
#include "host/Camera.h"
#include "host/Input.h"
#include "host/SceneObject.h"
#include "menu/CurveMenuCamera.h"
#include "menu/Harvest.h"
#include "menu/HarvestPage.h"
#include "menu/MenuCurvePlant.h"
#include "menu/MenuCurvePlants.h"
#include "menu/MenuNodeManager.h"
#include "menu/MenuSettings.h"
#include "menu/StarChestMenuPage.h"
#include "screens/CoinSystem.h"
#include "screens/CoinVisualizer.h"
#include "screens/MusicManager.h"
#include "screens/pages/IntroPage.h"
#include "screens/pages/Page.h"

void MainMenu::OnCreate() {
  _instance = this;
}

void MainMenu::OnDestroy() {
  // Cleared only when it still points here, so a menu created before this one is destroyed stays
  // registered.
  if (_instance == this) _instance = nullptr;
}

int32_t MainMenu::ReachedLevel() const {
  return LevelDataBase::Instance().CurrentLevel() + CustomeAddToCurrentLeve;
}

void MainMenu::StartStep() {
  SceneController::StartStep();
  // Without the start-up scene this scene is about to be replaced by it.
  if (Core::Instance() == nullptr) return;
  if (MusicManager* music = MusicManager::Instance()) music->PlayMusic(MusicType::Menu);
  // Stays false through the set-up, and on through the whole growing animation when a chunk is
  // due.
  CanPlay = false;
  const int32_t reached = ReachedLevel();
  if (_nodeManager != nullptr) _nodeManager->Init(reached);
  if (_plants != nullptr) _plants->MakePlants(true);
  PlantChunk* due = _plants != nullptr ? _plants->CheckForGrowing(reached) : nullptr;
  if (due == nullptr || due->Name.empty()) {
    CanPlay = true;
    if (_curveCamera != nullptr) _curveCamera->SetCameraToCurrentLevel(reached);
  } else {
    // The map opens when the chunk has grown.
    if (_curveCamera != nullptr) _curveCamera->SetCameraToCurrentLevel(due->forMenuStart);
    // The routine keeps a reference to the chunk across its waits, so the chunk must stay at the
    // same address until it ends.
    StartRoutine(Growing(*due));
  }
  if (_harvest != nullptr && _plants != nullptr) _harvest->Init(_plants->GetPlants());
  if (Plumvale::LogManager* log = Plumvale::LogManager::Instance()) {
    log->SetScreenState(Plumvale::ScreenState::MainMenu);
    log->LogAppLaunch(Plumvale::AppLaunchType::Fresh);
  }
}

bool MainMenu::CanMoveCurved() const {
  if (!CanPlay || isHarvesting) return false;
  // Still the intro page's after it has gone, while its level loads: a tap then would offer a
  // level over the curtain.
  if (_introPage != nullptr && (_introPage->IsShown() || _introPage->IsStartingLevel()))
    return false;
  if (_settingsPage != nullptr && _settingsPage->IsShowing()) return false;
  if (_harvest != nullptr && _harvest->IsPageActive()) return false;
  if (_starChestOpenPage != nullptr && _starChestOpenPage->IsShown()) return false;
  return true;
}

void MainMenu::Instance_OnClickButton(int32_t Index) {
  Page::PlayClick();
  if (Index > ReachedLevel()) return;
  // Every level done: the last node is reachable and plays its level again.
  const int32_t count = LevelDataBase::Instance().Count();
  // With 50 levels all done and ReachedLevel at 50, index 50 passes the check above but is refused
  // here, while 49 still opens.
  if (Index < 0 || Index >= count) return;
  SelectedLevel = Index;
  if (_introPage != nullptr)
    _introPage->Active(Index, 0.0f, Informations::Instance().GetLevelCoin(Index));
}

void MainMenu::PlayLevel() {
  if (MainManager* manager = MainManager::Instance()) manager->PlayLevel(SelectedLevel);
}

host::Vec3 MainMenu::worldToUISpace(const host::Vec3& worldPos) const {
  if (_camera2 == nullptr) return host::Vec3(0.0f);
  const host::Vec3 screen = _camera2->WorldToScreenPoint(worldPos);
  // The depth is dropped because the result is used as a flat point on the UI.
  return host::Vec3(screen.x, screen.y, 0.0f);
}

// Shows the chunk's decorations, pauses, marks it grown, then lets the camera glide while the
// plants bloom one after another. The glide advances in the camera's own Update, so the two run
// side by side, and it goes on although CanPlay is still false.
host::Routine MainMenu::Growing(PlantChunk& chunk) {
  for (host::SceneObject* decoration : chunk.AdditionalObjects) {
    if (decoration != nullptr) decoration->SetActive(true);
  }
  co_await host::WaitForSeconds{GROW_PAUSE};
  chunk.SetIsGrowed(1);
  if (_curveCamera != nullptr)
    _curveCamera->SetCameraPosAndLerpToCurrent(chunk.forMenuStart, chunk.forMenuEnd, GROW_GLIDE,
                                               nullptr);
  // GROW_BLOOMS is shared among the plants, so 20 plants wait a twentieth of it each and a large
  // chunk takes about as long as a small one. An empty chunk must not divide by zero.
  const float step =
      chunk.Plants.empty() ? 0.0f : GROW_BLOOMS / static_cast<float>(chunk.Plants.size());
  for (MenuCurvePlant* plant : chunk.Plants) {
    plant->Show(false, _harvest == nullptr || _harvest->IsAvailble());
    co_await host::WaitForSeconds{step};
  }
  co_await host::WaitForSeconds{GROW_PAUSE};
  CanPlay = true;
  // Counted again because the count in StartStep came before this chunk was marked grown; a button
  // locked then would not recount by itself.
  if (_harvest != nullptr && _plants != nullptr) _harvest->Init(_plants->GetPlants());
}

void MainMenu::Harvest(int32_t coin) {
  if (_plants == nullptr) return;
  std::vector<PlantChunk*> grown = _plants->GetGrownPlants();
  // With nothing grown the method ends before the gate is shut, as no routine would follow to open
  // it again.
  if (grown.empty()) return;
  // Shut before the routine starts, so the map takes no input from this moment until the camera is
  // back.
  isHarvesting = true;
  if (_curveCamera != nullptr) _curveCamera->SetCameraToCurrentLevel(grown.back()->forMenuEnd);
  // The list is moved into the routine's own parameter, since a reference to this local would
  // dangle after the first wait.
  StartRoutine(Harvesting(std::move(grown), coin));
}

host::Routine MainMenu::Harvesting(std::vector<PlantChunk*> grown, int32_t coin) {
  size_t plants = 0;
  for (const PlantChunk* chunk : grown) plants += chunk->Plants.size();
  // Spreads HARVEST_GLIDE over all the plants, so the sweep keeps pace with the camera glide
  // started below.
  const float step = plants == 0 ? 0.0f : HARVEST_GLIDE / static_cast<float>(plants);
  if (_curveCamera != nullptr)
    _curveCamera->SetCameraPosAndLerpToCurrent(grown.back()->forMenuEnd, 0, HARVEST_GLIDE, nullptr);
  // One flight per PLANTS_PER_FLIGHT plants of each chunk, each paying `perFlight`; what the
  // division leaves is paid at the end, so the wallet gains exactly `coin`.
  const int32_t flightsWorth = static_cast<int32_t>(plants) / PLANTS_PER_FLIGHT;
  const int32_t perFlight = flightsWorth == 0 ? 0 : coin / flightsWorth;
  int32_t given = 0;
  int32_t flights = 0;
  // Chunks and their plants are walked backwards because the camera glides from the end of the
  // last grown chunk down to level 0.
  for (auto chunk = grown.rbegin(); chunk != grown.rend(); ++chunk) {
    int32_t k = 0;
    for (auto plant = (*chunk)->Plants.rbegin(); plant != (*chunk)->Plants.rend(); ++plant) {
      (*plant)->Harvest();
      co_await host::WaitForSeconds{step};
      if (k % PLANTS_PER_FLIGHT == 0) {
        CoinSystem* wallet = CoinSystem::Instance();
        // No more coins fly than were claimed: a harvest of 2 shows at most two, however many
        // plants there are.
        if (flights < coin) {
          ++flights;
          CoinVisualizer* visualizer = CoinVisualizer::Instance();
          if (visualizer != nullptr && wallet != nullptr && _nodeManager != nullptr) {
            // The plant's position is bent with the curved world first; the flight would otherwise
            // start away from where the plant is drawn.
            const host::Vec3 from = worldToUISpace(_nodeManager->GetCurvedPos((*plant)->GetPos()));
            visualizer->ShowCoin(from, wallet->GetWorldCoinPos(), 1, nullptr);
          }
        }
        if (wallet != nullptr) wallet->Add(perFlight);
        given += perFlight;
      }
      ++k;
    }
  }
  if (coin - given > 0) {
    if (CoinSystem* wallet = CoinSystem::Instance()) wallet->Add(coin - given);
  }
  co_await host::WaitForSeconds{HARVEST_PAUSE};
  // The gate opens only when the camera has returned to the reached level. Without a camera no
  // glide would run the callback, so the flag is cleared directly.
  if (_curveCamera != nullptr)
    _curveCamera->SetCameraPosAndLerpToCurrent(0, ReachedLevel(), HARVEST_RETURN,
                                               [this] { isHarvesting = false; });
  else
    isHarvesting = false;
}

void MainMenu::Update() {
  // The back key closes the page that shows (the page decides whether it may).
  if (!host::Input::GetKeyDown(host::Key::Escape)) return;
  // One press reaches one page at most, with the intro page first, and a page that refuses does
  // not pass the key on.
  if (_introPage != nullptr && _introPage->IsShown()) {
    _introPage->OnBackKey();
  } else if (_harvest != nullptr && _harvest->IsPageActive()) {
    // IsPageActive has already shown that _harvestPage is not null.
    _harvest->_harvestPage->OnBackKey();
  } else if (_starChestOpenPage != nullptr && _starChestOpenPage->IsShown()) {
    _starChestOpenPage->OnBackKey();
  }
}
