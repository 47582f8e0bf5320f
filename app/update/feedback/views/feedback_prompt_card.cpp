/*
 * Builds the corner card from a question row and one button, and keeps its visibility in step with
 * two providers. The constructor lays out the content, subscribes to both providers and then sets
 * the first visibility itself. Either way of answering marks the feedback as asked in the shared
 * container, and the card learns of it through its prompt listener instead of hiding itself. The
 * button also opens the feedback dialog.
 */
#include "app/update/feedback/views/feedback_prompt_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "app/ui/icons.h"
#include "app/ui/theme/application_theme.h"
#include "app/ui/widgets/layout_emptying.h"
#include "app/update/feedback/feedback_prompt.h"
#include "app/update/feedback/views/feedback_dialog.h"
#include "app/update/update_controller_provider.h"
#include "app/update/views/update_button.h"
#include "app/update/views/update_link_button.h"
#include "app/update/views/update_card.h"
#include "app/update/views/update_text.h"

namespace velmora {

FeedbackPromptCard::FeedbackPromptCard(StateContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 14, 14, 14);
  column->setSpacing(11);
  connect(&ApplicationTheme::instance(), &ApplicationTheme::changed, this, &FeedbackPromptCard::build);
  build();
  promptSubscription_ = container_.listen(feedbackPromptProvider, [this](bool) { refresh(); });
  phaseSubscription_ = container_.listen(updatePhaseProvider, [this](const UpdatePhase&) { refresh(); });
  refresh();
}

void FeedbackPromptCard::build() {
  auto* column = static_cast<QVBoxLayout*>(layout());
  // Runs on each theme change too, since the children are given their colours as they are made.
  // Without emptying the column first, every change would stack a second header and button below
  // the old ones.
  emptyLayout(*column, LeavingWidgets::deleted);
  const ThemePalette& palette = paletteOf(this);
  const QColor accent = resolveAccentColor(palette);
  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  header->addWidget(updateIcon(icons::feedback, 16, accent));
  header->addWidget(updateText(QStringLiteral("How is Velmora working out?"), 600, 13.5, palette.preset.text), 1);
  header->addWidget(new DismissUpdateButton([this] { markFeedbackAsked(container_); }));
  column->addLayout(header);

  const QPointer<FeedbackPromptCard> self(this);
  column->addWidget(new UpdateDialogButton(QStringLiteral("Share your thoughts"), true,
                                           [self] {
                                             if (!self) return;
                                             // The answer hides the card; the dialog opens over
                                             // the window the card was in.
                                             QWidget* window = self->window();
                                             // Window and container are taken before the mark, so
                                             // nothing after it needs the card, whose listeners
                                             // may already have reacted.
                                             StateContainer& container = self->container_;
                                             markFeedbackAsked(container);
                                             showFeedbackDialog(window, container);
                                           }),
                    0, Qt::AlignLeft);

  setLightPaletteShadow(*this, palette);
  update();
}

QSize FeedbackPromptCard::sizeHint() const { return {kWidth, layout()->totalHeightForWidth(kWidth)}; }

void FeedbackPromptCard::refresh() {
  // Both values are read afresh instead of taken from the listener's argument, so either change
  // weighs both conditions.
  const bool due = container_.read(feedbackPromptProvider);
  const bool updateUnderWay = container_.read(updatePhaseProvider).kind() != UpdatePhase::Kind::idle;
  setVisible(due && !updateUnderWay);
}

void FeedbackPromptCard::paintEvent(QPaintEvent*) {
  const ThemePalette& palette = paletteOf(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette.preset.border, 1));
  painter.setBrush(palette.preset.raised);
  // The 1 px pen is centred on its path, so the half-pixel inset puts the border on whole pixels:
  // 0.5 to 319.5 across a width of 320.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace velmora
