#include "app/shell/frame/views/sync_notice_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/shell/frame/views/removed_badge.h"
#include "app/theme/color_rules.h"
#include "app/theme/theme_palette.h"
#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/decorations.h"
#include "app/ui/theme/icon_painter.h"
#include "app/ui/widgets/slot_label.h"

namespace velmora {

namespace {

constexpr qreal kSessionCardRadius = 14;

// A text with a line height given as a multiple of the font size.
SlotLabel* spacedText(const QString& text, QFont font, qreal lineHeight, PaletteColor color, Qt::Alignment align) {
  auto* label = wrappedText(QString(), std::move(font), std::move(color));
  label->setTextFormat(Qt::RichText);
  const QString alignment = align & Qt::AlignHCenter ? QStringLiteral("center") : QStringLiteral("left");
  label->setText(QStringLiteral("<p style=\"line-height:%1%; margin:0\" align=\"%2\">%3</p>")
                     .arg(qRound(lineHeight * 100))
                     .arg(alignment, text.toHtmlEscaped()));
  label->setAlignment(align);
  return label;
}

// The icon glyph of both notices, painted in the accent.
class SessionEndedIcon : public QWidget {
 public:
  SessionEndedIcon() { setFixedSize(17, 17); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    drawIcon(painter, QRectF(rect()), icons::removedFromSpace, resolveAccentColor(paletteOf(this)), 17);
  }
};

}  // namespace

SyncNoticeButton::SyncNoticeButton(const QString& label, Look look, QWidget* parent)
    : QAbstractButton(parent), look_(look) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

QFont SyncNoticeButton::labelFont() const { return themeFont(FontFace::body, look_.weight, look_.pixelSize); }

QSize SyncNoticeButton::sizeHint() const {
  const QFontMetrics metrics(labelFont());
  const int height = look_.fixedHeight > 0 ? look_.fixedHeight
                                           : metrics.height() + look_.padding.top() + look_.padding.bottom();
  return {metrics.horizontalAdvance(text()) + look_.padding.left() + look_.padding.right(), height};
}

void SyncNoticeButton::paintEvent(QPaintEvent*) {
  const QColor accent = resolveAccentColor(paletteOf(this));
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(isDown() ? accent.darker(110) : accent);
  painter.drawRoundedRect(QRectF(rect()), 8, 8);
  painter.setPen(contrastTextColor(accent));
  painter.setFont(labelFont());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

SessionEndedDialog::SessionEndedDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("sessionEndedDialog"));
  setAttribute(Qt::WA_TranslucentBackground);
  // The shadows of light presets fall outside the card; dark presets have none.
  shadowRoom_ = shadowExtent(panelShadows(paletteOf()));
  setFixedWidth(kMaxWidth + shadowRoom_.left() + shadowRoom_.right());

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(shadowRoom_ + QMargins(22, 20, 22, 18));
  column->setSpacing(0);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(9);
  titleRow->addWidget(new SessionEndedIcon, 0, Qt::AlignVCenter);
  titleRow->addWidget(new SlotLabel(QStringLiteral("Please sign in again"), themeFont(FontFace::heading, 600, 14.5),
                                    slotColor(&ThemePreset::text)),
                      1, Qt::AlignVCenter);
  column->addLayout(titleRow);
  column->addSpacing(10);
  column->addWidget(spacedText(QStringLiteral("Your session has ended, so syncing is paused. Everything on this "
                                              "computer is untouched — sign in again from the settings and it picks "
                                              "up where it left off."),
                               themeFont(FontFace::body, 400, 12.5), 1.5, slotColor(&ThemePreset::textSecondary),
                               Qt::AlignLeft));
  column->addSpacing(18);
  button_ = new SyncNoticeButton(QStringLiteral("Got it"), {.weight = 600, .pixelSize = 12.5, .padding = {14, 9, 14, 9}});
  connect(button_, &QAbstractButton::clicked, this, &QDialog::accept);
  column->addWidget(button_, 0, Qt::AlignRight);
}

void SessionEndedDialog::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card(cardRect());
  paintBoxShadows(painter, card, kSessionCardRadius, panelShadows(palette));
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.raised);
  painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kSessionCardRadius, kSessionCardRadius);
}

RemovedFromSpaceDialog::RemovedFromSpaceDialog(const QString& spaceName, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("removedFromSpaceDialog"));
  setFixedWidth(kMaxWidth);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(32, 32, 32, 32);
  column->setSpacing(0);
  badge_ = new RemovedBadge;
  column->addWidget(badge_, 0, Qt::AlignHCenter);
  column->addSpacing(28);
  auto* title = new SlotLabel(QStringLiteral("You were removed"), themeFont(FontFace::heading, 700, 20),
                              slotColor(&ThemePreset::text));
  title->setAlignment(Qt::AlignHCenter);
  column->addWidget(title);
  column->addSpacing(12);
  const QString message = QStringLiteral("The owner of \"%1\" removed you from the space. Its files are no longer on "
                                         "this computer.")
                              .arg(spaceName);
  message_ = message;
  column->addWidget(spacedText(message, themeFont(FontFace::body, 400, 13), 1.7, slotColor(&ThemePreset::textSecondary),
                               Qt::AlignHCenter));
  column->addSpacing(32);
  button_ = new SyncNoticeButton(QStringLiteral("Okay"),
                                 {.weight = 700, .pixelSize = 13, .padding = {44, 0, 44, 0}, .fixedHeight = 42});
  connect(button_, &QAbstractButton::clicked, this, &QDialog::accept);
  column->addWidget(button_, 0, Qt::AlignHCenter);
}

void RemovedFromSpaceDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), paletteOf(this).preset.page);
}

}  // namespace velmora
