#include "app/account/auth/screens/views/terms_checkbox_row.h"

#include <QHBoxLayout>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>

#include "app/account/auth/screens/auth_form.h"
#include "app/account/auth/screens/views/auth_checkbox.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/focus_marks.h"
#include "app/ui/widgets/key_activation.h"
#include "app/ui/widgets/external_link.h"

namespace velmora {

namespace {

// The words as rich text in which the two names are links, so that the lines still wrap as one
// text and the keyboard steps through the links alone.
QString termsRowText(const QColor& plain, const QColor& accent) {
  const QString linkPart = QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline\">%3</a>");
  return QStringLiteral("<span style=\"color:%1\">").arg(plain.name()) + QStringLiteral("I agree to the ") +
         linkPart.arg(QStringLiteral("terms"), accent.name(), QStringLiteral("Terms of Service")) +
         QStringLiteral(" and the ") +
         linkPart.arg(QStringLiteral("privacy"), accent.name(), QStringLiteral("Privacy Policy")) +
         QStringLiteral(".</span>");
}

// The words, whose two links are one Tab stop each: Tab onto them lands on the first link
// (Shift+Tab on the last) rather than on the text between.
class TermsWords : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLabel::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
      QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
    }
  }
};

}  // namespace

TermsCheckboxRow::TermsCheckboxRow(bool checked, std::string serviceBase, std::function<void(bool)> changed,
                                   QWidget* parent)
    : QWidget(parent), serviceBase_(std::move(serviceBase)), changed_(std::move(changed)) {
  auto* across = new QHBoxLayout(this);
  across->setContentsMargins(0, 2, 0, 2);
  across->setSpacing(8);
  box_ = new AuthCheckbox(checked);
  box_->setCursor(Qt::PointingHandCursor);
  box_->setAccessibleName(QStringLiteral("I agree to the terms"));
  const ThemePalette& palette = paletteOf(this);
  words_ = new TermsWords(termsRowText(palette.preset.textSecondary, resolveAccentColor(palette)));
  words_->setTextFormat(Qt::RichText);
  words_->setWordWrap(true);
  words_->setFont(themeFont(FontFace::body, 400, 12));
  words_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  words_->setOpenExternalLinks(false);
  // The label frames the link it is on itself (the style draws that frame as the focus ring).
  words_->setProperty(kOwnFocusMark, true);
  words_->installEventFilter(this);
  connect(words_, &QLabel::linkActivated, this, [this](const QString& part) {
    linkHit_ = true;
    activate(part);
  });
  box_->setProperty(kFocusMarkRadius, 4);
  activateByKeys(box_, [this] { activate(QStringLiteral("toggle")); }, ActivationKeys::space);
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

bool TermsCheckboxRow::eventFilter(QObject* watched, QEvent* event) {
  // A release on the plain words ticks the box; on a name the label reports the link first.
  if (watched == words_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    linkHit_ = false;
    static_cast<QObject*>(words_)->event(event);
    if (!linkHit_ && words_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      activate(QStringLiteral("toggle"));
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TermsCheckboxRow::mouseReleaseEvent(QMouseEvent* event) {
  // Clicks on the label's words arrive as links; what reaches the row is the box and its margin.
  if (event->button() == Qt::LeftButton && box_->geometry().adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
    activate(QStringLiteral("toggle"));
  }
}

}  // namespace velmora
