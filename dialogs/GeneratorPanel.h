#pragma once

#include <QFrame>

#include "state/PasswordGenerator.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The password generator's choices, in a popup below the account dialog's Generate button:
// the length, the classes, leaving out look-alikes, letters to add, and the strength of the
// passwords they give. It never shows a password. Every change is kept in GeneratorSetting
// and asks for a new password at once.
class TGeneratorPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TGeneratorPanel(QWidget* parent);

  // Shows GeneratorSetting, in a popup just below anchor.
  void Popup(QWidget* anchor);

  QSpinBox* spnLength;
  QCheckBox* chkbxLower;
  QCheckBox* chkbxUpper;
  QCheckBox* chkbxDigits;
  QCheckBox* chkbxSymbols;
  QCheckBox* chkbxLookAlikes;
  QLineEdit* edtAddedLetters;
  QLabel* lblStrength;
  QPushButton* btnNewPassword;

 signals:
  // A choice changed, or the user wants another password with the same choices.
  void NewPasswordWanted();

 private:
  void ShowOptions(const TGeneratorOptions& options);
  TGeneratorOptions ChosenOptions() const;
  void ChoiceChanged();
  void ShowStrength(const TGeneratorOptions& options);
  // The last chosen class cannot be cleared while no letters are added: some class must give
  // the characters.
  void KeepOneClass();

  bool showing_ = false;  // the controls are being set from the options, not by the user
};

// The strength as the panel words it: "Strength: 130 bits".
QString StrengthText(double bits);
