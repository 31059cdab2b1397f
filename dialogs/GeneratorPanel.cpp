#include "dialogs/GeneratorPanel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "state/ApplicationState.h"
#include "widgets/WidgetFactories.h"

namespace {

QCheckBox* MakeCheckBox(const QString& text, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setFont(PixelFont(11));
  return box;
}

// Keeps the whole popup on the screen that holds point, below it where there is room.
QPoint PlacedOnScreen(QPoint point, QSize size) {
  const QScreen* screen = QGuiApplication::screenAt(point);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return point;
  const QRect area = screen->availableGeometry();
  return {std::clamp(point.x(), area.left(), std::max(area.left(), area.right() - size.width())),
          std::clamp(point.y(), area.top(), std::max(area.top(), area.bottom() - size.height()))};
}

}  // namespace

QString StrengthText(double bits) {
  return QStringLiteral("Strength: %1 bits").arg(std::lround(bits));
}

TGeneratorPanel::TGeneratorPanel(QWidget* parent) : QFrame(parent, Qt::Popup) {
  setFrameShape(QFrame::StyledPanel);
  setFont(PixelFont(11));
  spnLength = new QSpinBox(this);
  spnLength->setRange(kGeneratorMinLength, GeneratorMaxLength());
  chkbxLower = MakeCheckBox(QStringLiteral("Lower case (a-z)"), this);
  chkbxUpper = MakeCheckBox(QStringLiteral("Upper case (A-Z)"), this);
  chkbxDigits = MakeCheckBox(QStringLiteral("Digits (0-9)"), this);
  chkbxSymbols = MakeCheckBox(QStringLiteral("Symbols (!#$%...)"), this);
  QStringList lookAlikes;
  for (const char c : std::string_view(kLookAlikes)) lookAlikes << QString(QLatin1Char(c));
  chkbxLookAlikes = MakeCheckBox(
      QStringLiteral("Leave out look-alikes (%1)").arg(lookAlikes.join(QLatin1Char(' '))), this);
  edtAddedLetters = new QLineEdit(this);
  edtAddedLetters->setMaxLength(64);
  edtAddedLetters->setPlaceholderText(QStringLiteral("such as äöüß"));
  lblStrength = new QLabel(this);
  lblStrength->setToolTip(QStringLiteral("log2 of the number of passwords these choices give"));
  btnNewPassword = new QPushButton(QStringLiteral("New password"), this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Length:"), spnLength);
  form->addRow(QStringLiteral("Add letters:"), edtAddedLetters);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(4);
  layout->addLayout(form);
  for (QCheckBox* box : {chkbxLower, chkbxUpper, chkbxDigits, chkbxSymbols, chkbxLookAlikes}) {
    layout->addWidget(box);
    connect(box, &QCheckBox::toggled, this, &TGeneratorPanel::ChoiceChanged);
  }
  layout->addWidget(lblStrength);
  layout->addWidget(btnNewPassword);
  connect(spnLength, &QSpinBox::valueChanged, this, &TGeneratorPanel::ChoiceChanged);
  connect(edtAddedLetters, &QLineEdit::textEdited, this, &TGeneratorPanel::ChoiceChanged);
  connect(btnNewPassword, &QPushButton::clicked, this, &TGeneratorPanel::NewPasswordWanted);
  ShowOptions(GeneratorSetting);
}

void TGeneratorPanel::Popup(QWidget* anchor) {
  ShowOptions(GeneratorSetting);
  adjustSize();
  move(PlacedOnScreen(anchor->mapToGlobal(QPoint(0, anchor->height())), size()));
  show();
  spnLength->setFocus();
}

void TGeneratorPanel::ShowOptions(const TGeneratorOptions& options) {
  showing_ = true;
  spnLength->setValue(options.Length);
  chkbxLower->setChecked((options.Classes & gcLower) != 0);
  chkbxUpper->setChecked((options.Classes & gcUpper) != 0);
  chkbxDigits->setChecked((options.Classes & gcDigits) != 0);
  chkbxSymbols->setChecked((options.Classes & gcSymbols) != 0);
  chkbxLookAlikes->setChecked(options.LeaveOutLookAlikes);
  edtAddedLetters->setText(options.AddedLetters);
  showing_ = false;
  KeepOneClass();
  ShowStrength(options);
}

TGeneratorOptions TGeneratorPanel::ChosenOptions() const {
  TGeneratorOptions options;
  options.Length = spnLength->value();
  options.Classes =
      (chkbxLower->isChecked() ? gcLower : 0u) | (chkbxUpper->isChecked() ? gcUpper : 0u) |
      (chkbxDigits->isChecked() ? gcDigits : 0u) | (chkbxSymbols->isChecked() ? gcSymbols : 0u);
  options.LeaveOutLookAlikes = chkbxLookAlikes->isChecked();
  options.AddedLetters = edtAddedLetters->text();
  return options;
}

void TGeneratorPanel::ChoiceChanged() {
  if (showing_) return;
  if (GeneratorGroups(ChosenOptions()).empty()) {
    // The added letters were the only class and are gone: lower case comes back.
    showing_ = true;
    chkbxLower->setChecked(true);
    showing_ = false;
  }
  KeepOneClass();
  const TGeneratorOptions options = ChosenOptions();
  GeneratorSetting = options;
  ShowStrength(options);
  emit NewPasswordWanted();
}

void TGeneratorPanel::ShowStrength(const TGeneratorOptions& options) {
  lblStrength->setText(StrengthText(GeneratorStrengthBits(options)));
}

void TGeneratorPanel::KeepOneClass() {
  const std::array boxes = {chkbxLower, chkbxUpper, chkbxDigits, chkbxSymbols};
  TGeneratorOptions others = ChosenOptions();
  others.Classes = 0;
  const bool lettersAdded = !GeneratorGroups(others).empty();
  int checked = 0;
  for (QCheckBox* box : boxes) checked += box->isChecked() ? 1 : 0;
  for (QCheckBox* box : boxes) {
    box->setEnabled(lettersAdded || checked > 1 || !box->isChecked());
  }
}
