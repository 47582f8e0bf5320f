#include "app/account/auth/screens/views/terms_checkbox_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "app/account/auth/screens/auth_form.h"
#include "app/account/auth/screens/views/auth_checkbox.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/widgets/external_link.h"

namespace velmora {

namespace {

// The words as rich text in which every part is a link, so that a click anywhere on them says
// which part it hit and the lines still wrap as one text.
QString termsRowText(const QColor& plain, const QColor& accent) {
  const QString plainPart = QStringLiteral("<a href=\"toggle\" style=\"color:%1; text-decoration:none\">%2</a>");
  const QString linkPart = QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline\">%3</a>");
  return plainPart.arg(plain.name(), QStringLiteral("I agree to the ")) +
         linkPart.arg(QStringLiteral("terms"), accent.name(), QStringLiteral("Terms of Service")) +
         plainPart.arg(plain.name(), QStringLiteral(" and the ")) +
         linkPart.arg(QStringLiteral("privacy"), accent.name(), QStringLiteral("Privacy Policy")) +
         plainPart.arg(plain.name(), QStringLiteral("."));
}

}  // namespace

TermsCheckboxRow::TermsCheckboxRow(bool checked, std::string serviceBase, std::function<void(bool)> changed,
                                   QWidget* parent)
    : QWidget(parent), serviceBase_(std::move(serviceBase)), changed_(std::move(changed)) {
  auto* across = new QHBoxLayout(this);
  across->setContentsMargins(0, 2, 0, 2);
  across->setSpacing(8);
  box_ = new AuthCheckbox(checked);
  box_->setCursor(Qt::PointingHandCursor);
  const ThemePalette& palette = paletteOf(this);
  words_ = new QLabel(termsRowText(palette.preset.textSecondary, resolveAccentColor(palette)));
  words_->setTextFormat(Qt::RichText);
  words_->setWordWrap(true);
  words_->setFont(themeFont(FontFace::body, 400, 12));
  words_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  words_->setOpenExternalLinks(false);
  connect(words_, &QLabel::linkActivated, this, &TermsCheckboxRow::activate);
  across->addWidget(box_, 0, Qt::AlignTop);
  across->addWidget(words_, 1);
}

void TermsCheckboxRow::setChecked(bool checked) { box_->setChecked(checked); }

void TermsCheckboxRow::activate(const QString& part) {
  if (part == QLatin1String("terms")) {
    openExternalLink(QString::fromStdString(termsPageAddress(serviceBase_)));
  } else if (part == QLatin1String("privacy")) {
    openExternalLink(QString::fromStdString(privacyPageAddress(serviceBase_)));
  } else if (changed_) {
    changed_(!box_->isChecked());
  }
}

void TermsCheckboxRow::mouseReleaseEvent(QMouseEvent* event) {
  // Clicks on the label's words arrive as links; what reaches the row is the box and its margin.
  if (event->button() == Qt::LeftButton && box_->geometry().adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
    activate(QStringLiteral("toggle"));
  }
}

}  // namespace velmora
