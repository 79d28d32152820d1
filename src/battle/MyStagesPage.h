// MyStagesPage: the "MyStages" scene's behaviour — the player's saved stages, four to a page in the
// picker's style (a thumbnail, the name, the best score), and what can be done with the chosen one:
// play it, edit it, rename it, delete it (after the confirmation popup).
//
// Guarantees: the list is read from the data folder's stages/ each time the page opens and after
// every change; a broken file is listed as "BROKEN" and can only be deleted. A play records the
// stage's own best score and nothing of the campaign (CustomStage); its popups come back here.
// Renaming works with every input: the letter under the marker changes with + and -, < and > move
// the marker, OK keeps a valid name (A-Z, 0-9, single spaces), CANCEL or the back key leaves it.
// Assumes: the scene builder sets the references before the first frame.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "battle/StageLibrary.h"
#include "battle/StagePicture.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

class MyStagesPage : public platform::Component {
public:
    static constexpr int kTilesPerPage = 4;

    struct Tile {
        platform::Ref<platform::Button> button;
        platform::Ref<platform::Image> thumbnail;
        platform::Ref<platform::Text> name;
        platform::Ref<platform::Text> best;
    };
    std::array<Tile, kTilesPerPage> tiles;
    platform::Ref<platform::Text> status;
    platform::Ref<platform::GameObject> previousPage;
    platform::Ref<platform::GameObject> nextPage;
    platform::Ref<platform::GameObject> renamePanel;
    platform::Ref<platform::Text> renameText;

    void Awake() override;

    void Choose(int slot);
    void Page(int delta);
    void Play();
    void Edit();
    void Delete();
    void Back();
    // The rename panel.
    void StartRename();
    void RenameMove(int delta);
    void RenameLetter(int delta);
    void RenameOk();
    void RenameCancel();

    // The stages listed (tests read them).
    const std::vector<StageLibrary::Entry>& Stages() const { return _stages; }
    int Chosen() const { return _chosen; }

private:
    std::optional<StageLibrary> Library() const;
    const StageLibrary::Entry* ChosenEntry() const;
    void Reload();
    void Refresh();
    void ShowRename();
    void Say(const std::string& text);

    std::optional<StagePicture> _art;
    std::vector<StageLibrary::Entry> _stages;
    int _page = 0;
    int _chosen = -1;
    std::string _newName;
    std::size_t _letter = 0;
};
