#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/core/state_container.h"
#include "app/library/search/search_hit.h"

class QLabel;
class QLineEdit;

namespace velmora {

class SearchResultsPanel;
class ShortcutBindings;
struct ThemePreset;
class SearchClearButton;

// The search box of the top bar: typing shows the ranked hits in a panel under it, nothing
// typed shows the recent boards and brainstorms; the keys move through the panel and open a
// hit, which first switches to the hit's space.
class SearchField : public QWidget {
  Q_OBJECT

 public:
  // What opening a hit needs of the shell and of other subsystems.
  struct Actions {
    // Makes the space current and calls done when it is; by default the current space id is
    // set at once.
    std::function<void(const std::string& spaceId, std::function<void()> done)> selectSpace;
    // Shows a location ("/tasks", "/brainstorm"); by default nothing.
    std::function<void(const QString& location)> goToRoute;
    // The new-board dialog with the name; by default nothing.
    std::function<void(QWidget* context, const std::string& name)> openNewBoardDialog;
    // By default the library's new-brainstorm dialog at the root.
    std::function<void(QWidget* context, const std::string& name)> openNewBrainstormDialog;
  };

  SearchField(StateContainer& container, Actions actions, QWidget* parent = nullptr);
  ~SearchField() override;

  QLineEdit* lineEdit() const { return edit_; }
  // The chip with the key of Search.
  QLabel* keyHint() const { return hint_; }
  SearchResultsPanel* panel() const;
  int selectedIndex() const { return selected_; }

  std::vector<SearchHit> currentSearchHits();
  int searchRowCount();
  void toggleSearchPanel();
  void closeSearchResults();
  void resetSearchField();
  void moveSearchSelection(int step);
  void activateSearchResult(int index);
  void openSearchHit(const SearchHit& hit);

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString trimmedText() const;
  void textChanged();
  void rebuildPanel();
  void placePanel();
  void applyColors(const ThemePreset& preset);
  void showSearchBinding(const ShortcutBindings& bindings);
  bool handleSearchKey(int key);
  void openBoardFromSearch(const SearchHit& hit);
  void openBrainstormFromSearch(const SearchHit& hit);
  void giveKeyboardBack();

  StateContainer& container_;
  Actions actions_;
  QLineEdit* edit_;
  SearchClearButton* clear_;
  QLabel* hint_;
  QPointer<SearchResultsPanel> panel_;
  QObject* outsidePresses_ = nullptr;
  // What had the keyboard before the field took it; it gets it back when the field closes.
  QPointer<QWidget> focusBefore_;
  int selected_ = 0;
  Subscription openRequests_;
  Subscription paletteChanges_;
  Subscription bindingChanges_;
};

}  // namespace velmora
