/*
 * Declares the box of scope tabs and the single tab. The box decides which tab is selected, and
 * each tab paints itself and reports its clicks.
 */
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/model/shortcuts/shortcut_scope.h"

namespace velmora {

class ColorTransition;
class ScopeTab;

// One tab per scope in a rounded box. No tab is selected while the page shows search results.
class ScopeTabs : public QWidget {
  Q_OBJECT

 public:
  ScopeTabs(std::function<void(ShortcutScope)> onTap, QWidget* parent = nullptr);

  void setState(ShortcutScope selected, bool searching);
  ScopeTab* tab(ShortcutScope scope) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // In the order of kShortcutScopes, which setState() and tab() rely on. Qt's parent link owns the
  // tabs.
  std::vector<ScopeTab*> tabs_;
};

class ScopeTab : public QWidget {
  Q_OBJECT

 public:
  ScopeTab(ShortcutScope scope, std::function<void(ShortcutScope)> onTap, QWidget* parent);
  // Defined in the source file, where ColorTransition is a complete type, as the unique_ptr needs
  // to delete it.
  ~ScopeTab() override;

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ShortcutScope scope_;
  std::function<void(ShortcutScope)> onTap_;
  bool selected_ = false;
  std::unique_ptr<ColorTransition> fill_;
};

}  // namespace velmora
