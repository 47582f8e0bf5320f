#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/model/shortcuts/shortcut_key_event.h"
#include "app/model/shortcuts/shortcut_registry.h"

class QHBoxLayout;
class QPushButton;

namespace velmora {

class ColorTransition;
class ConflictBadge;
class ElidedLabel;
class StateContainer;

// One action of the editor: its label, its keys as chips, and the recording of new keys.
// A click starts the capture; the next combination is applied, or offered as a swap when
// other actions hold it. Escape, a click elsewhere or an applied binding end the capture.
class ShortcutRow : public QWidget {
  Q_OBJECT

 public:
  ShortcutRow(StateContainer& container, const ShortcutDefinition& definition,
              QWidget* parent = nullptr);
  ~ShortcutRow() override;

  // What the page shows of the action; the row keeps its capture across these updates.
  void setFields(const ShortcutBinding& binding, bool isOverridden, bool hasConflict,
                 bool showScope);

  const ShortcutDefinition& definition() const { return definition_; }
  bool isCapturing() const { return capturing_; }
  const std::optional<ShortcutBinding>& pendingBinding() const { return pendingBinding_; }
  // The key chip texts as shown: the binding's, or the pending binding's during a swap offer.
  QStringList chipTexts() const;
  QString conflictText() const;
  bool showsConflictBadge() const;
  QPushButton* resetButton() const { return resetButton_; }

  void startKeyCapture();
  void endKeyCapture();
  // True when the event was handled; a row that is not capturing lets it travel on.
  bool captureKey(const ShortcutKeyEvent& event);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyBindingWithSwap(const ShortcutBinding& binding,
                            const std::vector<const ShortcutDefinition*>& conflicts);
  void rebuild();
  void followHover();
  std::array<QWidget*, 9> parts() const;
  void fillChips(QWidget* box, const ShortcutBinding& binding, std::optional<QColor> color);

  StateContainer& container_;
  const ShortcutDefinition& definition_;
  ShortcutBinding binding_;
  bool isOverridden_ = false;
  bool hasConflict_ = false;
  bool showScope_ = false;

  bool capturing_ = false;
  bool hovered_ = false;
  std::optional<ShortcutBinding> pendingBinding_;
  std::vector<const ShortcutDefinition*> pendingConflicts_;

  std::unique_ptr<ColorTransition> background_;
  QHBoxLayout* layout_;
  ElidedLabel* label_;
  ElidedLabel* scope_;
  ConflictBadge* badge_;
  QPushButton* resetButton_;
  QWidget* chips_;
  QWidget* pill_;
  ElidedLabel* conflict_;
  QWidget* pendingChips_;
  ElidedLabel* escHint_;
};

}  // namespace velmora
