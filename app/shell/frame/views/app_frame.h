#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "app/core/state_container.h"
#include "app/shell/frame/views/shell_pages.h"
#include "app/shell/sidebar/views/sidebar_actions.h"

namespace velmora {

class AppRouter;
class GlobalDialogListener;
class LocationPublisher;
class PageHost;
class SidebarPanel;
class SidebarScrim;
class SearchField;
class TopBar;

// The layers below the top bar, bottom to top. The page and the sidebar layers fill the area;
// the two cards sit 20 px from its right and bottom edges at their own size.
class FrameStack : public QWidget {
  Q_OBJECT

 public:
  enum class Layer { page, sidebarScrim, sidebarPanel, updateReadyCard, feedbackPromptCard };
  static constexpr int kCardInset = 20;

  explicit FrameStack(QWidget* parent = nullptr);

  // Puts the view into its layer, in front of the layers below it and behind those above.
  void setLayer(Layer layer, QWidget* view);
  QWidget* layer(Layer layer) const { return layers_[static_cast<std::size_t>(layer)]; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place(Layer layer);

  std::array<QWidget*, 5> layers_{};
};

// The frame around every routed page: top bar, update banner and the layered page area, with
// the global keys (sidebar toggle, search) for the key events that no focused view inside it
// accepted. Its first build makes the sync controller, whose state it then follows.
class AppFrame : public QWidget {
  Q_OBJECT

 public:
  AppFrame(StateContainer& container, AppRouter& router, PageTable pages, SidebarActions sidebarActions = {},
           QWidget* parent = nullptr);

  PageHost* pageHost() const { return pageHost_; }
  TopBar* topBar() const { return topBar_; }
  SearchField* searchField() const { return searchField_; }
  FrameStack* stack() const { return stack_; }
  LocationPublisher* publisher() const { return publisher_; }
  SidebarPanel* sidebarPanel() const { return sidebarPanel_; }
  SidebarScrim* sidebarScrim() const { return sidebarScrim_; }

  // Stops following state and publishing, for a frame that is being replaced: it may outlive
  // the signed-in profile by a turn of the event loop.
  void retire();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Runs a global action; false when it names none.
  bool runGlobalShortcut(const std::optional<std::string>& action);
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void placeSearchField(AppRouter& router);
  void rebuild();

  StateContainer& container_;
  TopBar* topBar_;
  SearchField* searchField_ = nullptr;
  FrameStack* stack_;
  PageHost* pageHost_;
  SidebarScrim* sidebarScrim_;
  SidebarPanel* sidebarPanel_;
  LocationPublisher* publisher_;
  GlobalDialogListener* dialogListener_;
  bool focusTaken_ = false;
  Subscription syncSubscription_;
  Subscription paletteSubscription_;
};

}  // namespace velmora
