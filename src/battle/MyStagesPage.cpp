/*
 * Shows the player's saved stages as pages of tiles and lets one be chosen, played, edited,
 * renamed or deleted. Reload reads the list from the library and brings the chosen index and page
 * back into range; Refresh then draws the tiles from that list without touching the disk, so
 * changes on disk call them in that order. Play and Edit hand a copy of the chosen map to the next
 * screen. Renaming works on a padded copy of the name, which StartRename must fill before the
 * letter buttons are used. Best scores are stored under a key made from the stage's name, so
 * renaming and deleting take care of that key too.
 */
#include "battle/MyStagesPage.h"

#include <algorithm>
#include <memory>

#include "battle/CustomStage.h"
#include "battle/StageEditorScreen.h"
#include "frontend/ConfirmPopup.h"
#include "frontend/SoundController.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/ui/UI.h"
#include "settings/DataManager.h"

namespace {

// The letters a name may hold, in the order + walks them.
constexpr std::string_view kLetters = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace

void MyStagesPage::Awake() {
    _art = StagePicture::Load(world().Assets());
    Reload();
    if (_chosen < 0 && !_stages.empty()) _chosen = 0;
    Refresh();
}

// Without a data folder service there is no library: Reload then shows an empty list and RenameOk
// refuses.
std::optional<StageLibrary> MyStagesPage::Library() const {
    auto* folder = world().Service<platform::DataFolder>();
    if (!folder) return std::nullopt;
    return StageLibrary(folder->Root(), world().Assets().Root());
}

void MyStagesPage::Reload() {
    auto library = Library();
    _stages = library ? library->List() : std::vector<StageLibrary::Entry>{};
    // An empty list gives -1, meaning nothing chosen. The choice is an index, not a name, so after
    // a deletion it falls on whichever stage now holds that position, or on the last one.
    _chosen = std::min(_chosen, static_cast<int>(_stages.size()) - 1);
    // Rounds up, with at least one page: if a page held 6 tiles, 13 stages would give (13 + 5) / 6
    // = 3 pages.
    const int pages = std::max(1, (static_cast<int>(_stages.size()) + kTilesPerPage - 1) / kTilesPerPage);
    _page = std::clamp(_page, 0, pages - 1);
}

// The pointer leads into _stages, so it is valid only until the next Reload replaces the list.
const StageLibrary::Entry* MyStagesPage::ChosenEntry() const {
    if (_chosen < 0 || _chosen >= static_cast<int>(_stages.size())) return nullptr;
    return &_stages[static_cast<std::size_t>(_chosen)];
}

void MyStagesPage::Choose(int slot) {
    const int index = _page * kTilesPerPage + slot;
    if (index < 0 || index >= static_cast<int>(_stages.size())) return;
    _chosen = index;
    Refresh();
}

// Needs no bounds check of its own, because Reload clamps the page after the step.
void MyStagesPage::Page(int delta) {
    _page += delta;
    Reload();
    Refresh();
}

void MyStagesPage::Play() {
    const auto* entry = ChosenEntry();
    if (!entry) return Say("Choose a stage first");
    // An entry without a map is listed so that it can still be deleted, but there is nothing to
    // play.
    if (!entry->map) return Say(entry->name + " is broken: it can only be deleted");
    auto stage = std::make_shared<CustomStage>();
    stage->map = *entry->map;
    stage->name = entry->name;
    stage->backScene = "MyStages";
    // Ties the score to the stage's name, the same key Refresh reads for the tile.
    stage->bestKey = StageLibrary::BestKey(entry->name);
    SoundController::PlayEffect(SoundEffect::Button);
    CustomStage::Start(world(), std::move(stage));
}

void MyStagesPage::Edit() {
    const auto* entry = ChosenEntry();
    if (!entry) return Say("Choose a stage first");
    if (!entry->map) return Say(entry->name + " is broken: it can only be deleted");
    auto session = std::make_shared<EditSession>();
    session->editor.Load(*entry->map);
    session->name = entry->name;
    session->backScene = "MyStages";
    SoundController::PlayEffect(SoundEffect::Button);
    EditSession::Open(world(), std::move(session));
}

void MyStagesPage::Delete() {
    const auto* entry = ChosenEntry();
    if (!entry) return Say("Choose a stage first");
    // The name is copied because the answer comes later, when the list may have been reloaded and
    // the entry pointer would dangle.
    const std::string name = entry->name;
    // The callback holds a Ref instead of a bare this, so it can tell when the page is gone before
    // the player answers.
    platform::Ref<MyStagesPage> self(this);
    ConfirmPopup::Ask(
        world(), "DELETE STAGE", "Delete " + name + "? This cannot be undone.", "YES",
        [self, name] {
            auto* page = self.Get();
            if (!page) return;
            if (auto library = page->Library(); library && library->Delete(name)) {
                // Without this, a new stage given the same name would inherit the deleted one's
                // best score.
                DataManager::Store().DeleteKey(StageLibrary::BestKey(name));
                platform::LogInfo("My stages: deleted " + name);
                page->Say("Deleted " + name);
            }
            // Runs even if the deletion failed, so the tiles match what the library now lists.
            // When the last stage goes, Refresh replaces the "Deleted" message with its hint for
            // an empty list.
            page->Reload();
            page->Refresh();
        },
        "NO", nullptr, nullptr);
}

void MyStagesPage::Back() {
    SoundController::PlayEffect(SoundEffect::Button);
    world().LoadScene("State");
}

void MyStagesPage::StartRename() {
    const auto* entry = ChosenEntry();
    if (!entry) return Say("Choose a stage first");
    _newName = entry->name;
    // Padding with spaces to the full length gives every cursor position a character to change;
    // RenameOk trims them again.
    _newName.resize(StageLibrary::kMaxName, ' ');
    _letter = 0;
    if (auto* panel = renamePanel.Get()) panel->SetActive(true);
    ShowRename();
}

void MyStagesPage::RenameMove(int delta) {
    _letter = static_cast<std::size_t>(
        std::clamp(static_cast<int>(_letter) + delta, 0, static_cast<int>(StageLibrary::kMaxName) - 1));
    ShowRename();
}

void MyStagesPage::RenameLetter(int delta) {
    const std::size_t at = kLetters.find(_newName[_letter]);
    const int count = static_cast<int>(kLetters.size());
    // Adding count keeps the remainder from going negative, so the letters wrap both ways: with 37
    // letters, -1 from the space gives 36, the '9', and +1 from '9' gives the space. A character
    // outside kLetters counts as the space.
    const int next = ((at == std::string_view::npos ? 0 : static_cast<int>(at)) + delta % count + count) % count;
    _newName[_letter] = kLetters[static_cast<std::size_t>(next)];
    ShowRename();
}

void MyStagesPage::RenameOk() {
    const auto* entry = ChosenEntry();
    std::string name = _newName;
    // Trims trailing, then leading spaces; inner ones stay. For a name of spaces only, npos + 1
    // wraps to 0 and everything is erased, and the min below then keeps the second erase within
    // the empty string.
    name.erase(name.find_last_not_of(' ') + 1);
    name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
    auto library = Library();
    std::string error;
    if (!entry || !library || !library->Rename(entry->name, name, error)) {
        // The panel stays open and the error takes the place of the name until the next letter
        // button redraws it.
        if (auto* label = renameText.Get()) label->text = "Cannot rename: " + error;
        return;
    }
    // Moves the best score to the new name. With equal keys the delete would remove the score just
    // written, hence the test.
    if (const std::string from = StageLibrary::BestKey(entry->name), to = StageLibrary::BestKey(name); from != to) {
        DataManager::SetInt(to, DataManager::GetInt(from, 0));
        DataManager::Store().DeleteKey(from);
    }
    // Uses entry for the last time; the Reload below invalidates it.
    platform::LogInfo("My stages: renamed " + entry->name + " to " + name);
    RenameCancel();
    Reload();
    // The renamed stage may now stand elsewhere in the list, so it is found by name and its page
    // is opened.
    for (std::size_t i = 0; i < _stages.size(); ++i)
        if (_stages[i].name == name) _chosen = static_cast<int>(i), _page = static_cast<int>(i) / kTilesPerPage;
    Say("Renamed to " + name);
    Refresh();
}

void MyStagesPage::RenameCancel() {
    if (auto* panel = renamePanel.Get()) panel->SetActive(false);
}

// Spaces appear as underscores and the cursor's letter in brackets: "AB" padded to four, with the
// cursor on the second letter, reads A[B]__.
void MyStagesPage::ShowRename() {
    auto* label = renameText.Get();
    if (!label) return;
    std::string text;
    for (std::size_t i = 0; i < _newName.size(); ++i) {
        const char ch = _newName[i] == ' ' ? '_' : _newName[i];
        text += i == _letter ? std::string("[") + ch + "]" : std::string(1, ch);
    }
    label->text = text;
}

void MyStagesPage::Say(const std::string& text) {
    if (auto* label = status.Get()) label->text = text;
}

void MyStagesPage::Refresh() {
    for (int slot = 0; slot < kTilesPerPage; ++slot) {
        const Tile& tile = tiles[static_cast<std::size_t>(slot)];
        const int index = _page * kTilesPerPage + slot;
        const bool shown = index < static_cast<int>(_stages.size());
        if (auto* button = tile.button.Get()) button->gameObject().SetActive(shown);
        // Slots past the end of the list are hidden and must be skipped here, since index would
        // run outside _stages.
        if (!shown) continue;
        const auto& entry = _stages[static_cast<std::size_t>(index)];
        if (auto* image = tile.thumbnail.Get()) {
            if (entry.map && _art) image->picture = _art->Draw(*entry.map);
            image->color = index == _chosen ? platform::Color::White() : platform::Color{0.6f, 0.6f, 0.6f, 1};
        }
        if (auto* label = tile.name.Get()) label->text = entry.map ? entry.name : entry.name + " (BROKEN)";
        if (auto* label = tile.best.Get())
            label->text = "BEST " + std::to_string(DataManager::GetInt(StageLibrary::BestKey(entry.name), 0));
    }
    const int pages = std::max(1, (static_cast<int>(_stages.size()) + kTilesPerPage - 1) / kTilesPerPage);
    if (auto* o = previousPage.Get()) o->SetActive(_page > 0);
    if (auto* o = nextPage.Get()) o->SetActive(_page + 1 < pages);
    if (_stages.empty()) Say("No stages yet: BUILD one from the stage picker");
}
