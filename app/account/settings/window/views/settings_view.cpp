/*
 * Joins the navigation column to a page area that holds one section page at a time. A chosen
 * section travels from the navigation's signal to select, which moves the highlight, builds a new
 * page and swaps it in. Pages are not cached, so returning to a section creates it afresh and
 * state kept in the old widget is lost.
 */
#include "app/account/settings/window/views/settings_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/account/settings/appearance/views/appearance_settings_page.h"
#include "app/account/settings/profile/views/profile_settings_page.h"
#include "app/ui/settings/views/settings_page.h"
#include "app/account/settings/window/views/settings_navigation.h"
#include "app/ui/hosted/hosted_views.h"

namespace velmora {

SettingsView::SettingsView(StateContainer& container, SettingsSection section, SettingsCloseAction closeAction,
                           QWidget* parent)
    : QWidget(parent), container_(container), section_(section) {
  auto* scope = new SettingsScope(closeAction);
  navigation_ = new SettingsNavigation(container, section, closeAction);
  connect(navigation_, &SettingsNavigation::sectionChosen, this, &SettingsView::select);
  pageArea_ = new QWidget;
  auto* pageLayout = new QVBoxLayout(pageArea_);
  pageLayout->setContentsMargins(0, 0, 0, 0);

  auto* row = new QHBoxLayout(scope);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(navigation_);
  row->addWidget(pageArea_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scope);

  page_ = buildPage(section_);
  pageLayout->addWidget(page_);
}

void SettingsView::select(SettingsSection section) {
  // Choosing the current section again keeps its page, including whatever state that holds.
  if (section == section_) return;
  section_ = section;
  navigation_->setSelected(section);
  QWidget* old = page_;
  page_ = buildPage(section);
  // Puts the new page in the old one's place in the layout; the old widget is neither hidden nor
  // deleted by this.
  pageArea_->layout()->replaceWidget(old, page_);
  old->hide();
  old->deleteLater();  // the click that chose the section may still be on its way
  // A child added to a parent that is already visible stays hidden until shown explicitly.
  page_->show();
}

QWidget* SettingsView::buildPage(SettingsSection section) {
  switch (section) {
    case SettingsSection::profile:
      return new ProfileSettingsPage(container_);
    case SettingsSection::shortcuts:
      // The shortcuts page is supplied from outside through the hosted views; when none is set,
      // the appearance page is shown instead.
      if (const HostedViews& hosted = hostedViews(container_); hosted.shortcutsPage) return hosted.shortcutsPage(container_);
      break;
    case SettingsSection::appearance:
    case SettingsSection::space:
      break;
  }
  return new AppearanceSettingsPage(container_);
}

}  // namespace velmora
