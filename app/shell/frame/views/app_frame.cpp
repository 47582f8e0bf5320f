#include "app/shell/frame/views/app_frame.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

#include "app/account/settings/window/views/settings_dialog.h"
#include "app/boards/views/new_board_dialog.h"
#include "app/data/providers/shell_state_providers.h"
#include "app/library/search/views/search_field.h"
#include "app/library/search/views/search_results_panel.h"
#include "app/shell/frame/app_router.h"
#include "app/shell/frame/views/global_dialog_listener.h"
#include "app/shell/frame/views/location_publisher.h"
#include "app/shell/frame/views/page_host.h"
#include "app/shell/frame/views/top_bar.h"
#include "app/shell/sidebar/views/sidebar_panel.h"
#include "app/shell/sidebar/views/sidebar_scrim.h"
#include "app/shell/frame/views/editor_shortcut_filter.h"
#include "app/model/shortcuts/bindings/shortcut_bindings_provider.h"
#include "app/sync/sync_providers.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/providers/theme_providers.h"
#include "app/update/feedback/views/feedback_prompt_card.h"
#include "app/update/views/update_banner.h"
#include "app/update/views/update_ready_card.h"
#include "app/ui/widgets/focus_order.h"

namespace velmora {

FrameStack::FrameStack(QWidget* parent) : QWidget(parent) {}

void FrameStack::setLayer(Layer layer, QWidget* view) {
  const auto index = static_cast<std::size_t>(layer);
  if (layers_[index]) layers_[index]->removeEventFilter(this);
  delete layers_[index];
  layers_[index] = view;
  if (view == nullptr) return;
  // A view that hid itself (a card with nothing to say) stays hidden; it shows itself later.
  const bool hiddenByItself = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
  if (view->parentWidget() != this) view->setParent(this);
  for (QWidget* each : layers_) {
    if (each) each->raise();  // bottom first, so the order of the layers holds
  }
  view->installEventFilter(this);
  place(layer);
  if (!hiddenByItself) view->show();
}

bool FrameStack::event(QEvent* event) {
  // A card that changed its size hint asks its parent for a new layout.
  if (event->type() == QEvent::LayoutRequest) {
    place(Layer::updateReadyCard);
    place(Layer::feedbackPromptCard);
  }
  return QWidget::event(event);
}

bool FrameStack::eventFilter(QObject* watched, QEvent* event) {
  // A card changes its height with what it says; it stays in its corner.
  if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
    for (auto layer : {Layer::updateReadyCard, Layer::feedbackPromptCard}) {
      if (watched == this->layer(layer)) place(layer);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FrameStack::place(Layer layer) {
  QWidget* view = layers_[static_cast<std::size_t>(layer)];
  if (view == nullptr) return;
  if (layer == Layer::updateReadyCard || layer == Layer::feedbackPromptCard) {
    const QSize size = view->sizeHint().expandedTo(QSize(0, 0));
    view->setGeometry(width() - kCardInset - size.width(), height() - kCardInset - size.height(), size.width(),
                      size.height());
  } else {
    view->setGeometry(rect());
  }
}

void FrameStack::resizeEvent(QResizeEvent*) {
  for (auto layer : {Layer::page, Layer::sidebarScrim, Layer::sidebarPanel, Layer::updateReadyCard,
                     Layer::feedbackPromptCard}) {
    place(layer);
  }
}

AppFrame::AppFrame(StateContainer& container, AppRouter& router, PageTable pages, SidebarActions sidebarActions,
                   QWidget* parent)
    : QWidget(parent), container_(container) {
  // The frame holds the focus for the global keys until a control takes it; Tab passes it by.
  setFocusPolicy(Qt::ClickFocus);
  if (!sidebarActions.openSettings) {
    sidebarActions.openSettings = [this](QWidget* at) { openSettingsDialog(at, container_); };
  }
  // Sync starts with the first signed-in frame: following the controller's state makes it.
  syncSubscription_ = container_.listen(syncControllerProvider, [this](const SyncState&) { rebuild(); });
  paletteSubscription_ = container_.listen(paletteProvider, [this](const ThemePalette&) { update(); });

  // A text field keeps no key of the registry's Ctrl, Alt and Win combinations for itself.
  new EditorShortcutFilter(container_, *this, [this](const std::string& action) { return runGlobalShortcut(action); });
  // The dialogs that sync raises open over whichever page is shown.
  dialogListener_ = new GlobalDialogListener(container_, this);
  publisher_ = new LocationPublisher(container_, router, this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  topBar_ = new TopBar(container_);
  column->addWidget(topBar_);
  placeSearchField(router);
  // Made with their parents, so a view that shows itself at once never opens as a window.
  // The banner has no height while it has nothing to say.
  column->addWidget(new UpdateBanner(container_, this));
  stack_ = new FrameStack;
  column->addWidget(stack_, 1);
  pageHost_ = new PageHost(container_, router, std::move(pages));
  stack_->setLayer(FrameStack::Layer::page, pageHost_);
  sidebarScrim_ = new SidebarScrim(container_, pageHost_, stack_);
  stack_->setLayer(FrameStack::Layer::sidebarScrim, sidebarScrim_);
  sidebarPanel_ = new SidebarPanel(container_, router, std::move(sidebarActions), stack_);
  stack_->setLayer(FrameStack::Layer::sidebarPanel, sidebarPanel_);
  stack_->setLayer(FrameStack::Layer::updateReadyCard, new UpdateReadyCard(container_, stack_));
  // The feedback card shares the corner; it shows only while no update is under way.
  stack_->setLayer(FrameStack::Layer::feedbackPromptCard, new FeedbackPromptCard(container_, stack_));
  // The layers share one area: Tab reaches the sidebar (on the left) before the page, and the
  // cards in the corner last.
  sidebarPanel_->setProperty(kTabRank, 0);
  sidebarScrim_->setProperty(kTabRank, 1);
  pageHost_->setProperty(kTabRank, 2);
  for (QObject* child : stack_->children()) {
    if (auto* layer = qobject_cast<QWidget*>(child); layer && !layer->property(kTabRank).isValid()) {
      layer->setProperty(kTabRank, 3);
    }
  }
}

void AppFrame::placeSearchField(AppRouter& router) {
  // Opening a hit can change the page, which only the frame can do.
  SearchField::Actions actions;
  actions.goToRoute = [&router](const QString& location) { router.go(location.toStdString()); };
  actions.openNewBoardDialog = [this](QWidget* context, const std::string& name) {
    newBoardFromSearch(context, container_, name);
  };
  QWidget* slot = topBar_->searchSlot();
  searchField_ = new SearchField(container_, std::move(actions), slot);
  auto* row = new QHBoxLayout(slot);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(searchField_);
}

void AppFrame::rebuild() {
  update();
  if (publisher_) publisher_->schedulePublish();
}

void AppFrame::retire() {
  syncSubscription_.cancel();
  paletteSubscription_.cancel();
  delete publisher_;
  publisher_ = nullptr;
  delete dialogListener_;
  dialogListener_ = nullptr;
}

void AppFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (focusTaken_) return;
  focusTaken_ = true;
  setFocus(Qt::OtherFocusReason);
}

bool AppFrame::runGlobalShortcut(const std::optional<std::string>& action) {
  if (action == "global.sidebarToggle") {
    container_.notifier(sidebarOpenProvider).update([](bool open) { return !open; });
  } else if (action == "global.search") {
    container_.notifier(searchOpenRequestProvider).update([](int count) { return count + 1; });
  } else {
    return false;
  }
  return true;
}

void AppFrame::keyPressEvent(QKeyEvent* event) {
  if (!runGlobalShortcut(matchShortcut(container_, ShortcutScope::global, *event))) {
    event->ignore();  // travels on to the window
    return;
  }
  event->accept();
}

void AppFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), paletteOf(this).preset.page);
}

}  // namespace velmora
