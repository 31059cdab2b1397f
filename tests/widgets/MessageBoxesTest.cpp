#include "widgets/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>
#include <vector>

namespace {

struct Asked {
  TMsgKind kind;
  QString text;
};

// Installs a responder that records every box and gives the next prepared answer.
class MessageBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageResponder([this](TMsgKind kind, const QString& text) {
      asked_.push_back({kind, text});
      return answer_;
    });
  }
  void TearDown() override { SetMessageResponder(previous_); }

  TMsgResponder previous_;
  std::vector<Asked> asked_;
  TMsgAnswer answer_ = TMsgAnswer::Ok;
};

TEST_F(MessageBoxesTest, ResponderSeesKindAndExactText) {
  const QString text = QStringLiteral("Destroy safe\n\r\n\rMy safe\n\r\n\rAre you sure?");
  ShowErrorBox(QStringLiteral("Name missing\n\r"));
  ShowInformationBox(text);
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[0].kind, TMsgKind::Error);
  EXPECT_EQ(asked_[0].text, QStringLiteral("Name missing\n\r"));
  EXPECT_EQ(asked_[1].kind, TMsgKind::Information);
  EXPECT_EQ(asked_[1].text, text);
}

TEST_F(MessageBoxesTest, ConfirmationIsTrueOnlyForYes) {
  const struct {
    TMsgAnswer answer;
    bool confirmed;
  } cases[] = {{TMsgAnswer::Yes, true}, {TMsgAnswer::No, false}, {TMsgAnswer::Ok, false}};
  for (const auto& c : cases) {
    answer_ = c.answer;
    EXPECT_EQ(ConfirmBox(QStringLiteral("Sure?")), c.confirmed);
    EXPECT_EQ(asked_.back().kind, TMsgKind::Confirmation);
  }
}

TEST_F(MessageBoxesTest, SetMessageResponderReturnsThePreviousOne) {
  TMsgResponder mine = SetMessageResponder(nullptr);
  ASSERT_TRUE(static_cast<bool>(mine));
  mine(TMsgKind::Error, QStringLiteral("through the returned responder"));
  EXPECT_EQ(asked_.size(), 1u);
  SetMessageResponder(mine);
}

// What the user sees without a responder: a real modal box, answered here by a click.
struct ShownBox {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// Clicks the given button of the next modal box once it is shown and tells what it showed.
std::shared_ptr<ShownBox> AnswerNextBox(QMessageBox::StandardButton click) {
  auto shown = std::make_shared<ShownBox>();
  QTimer::singleShot(0, [shown, click] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    *shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
    box->button(click)->click();
  });
  return shown;
}

TEST(RealMessageBoxTest, ConfirmationShowsQuestionWithYesNoWithoutCarriageReturns) {
  TMsgResponder previous = SetMessageResponder(nullptr);
  const struct {
    QMessageBox::StandardButton click;
    bool confirmed;
  } cases[] = {{QMessageBox::Yes, true}, {QMessageBox::No, false}};
  for (const auto& c : cases) {
    auto shown = AnswerNextBox(c.click);
    EXPECT_EQ(ConfirmBox(QStringLiteral("Destroy safe\n\r\n\rMine\n\r\n\rAre you sure?")),
              c.confirmed);
    EXPECT_EQ(shown->title, QStringLiteral("Quillmark - by Orvanto"));
    EXPECT_EQ(shown->text, QStringLiteral("Destroy safe\n\nMine\n\nAre you sure?"));
    EXPECT_EQ(shown->icon, QMessageBox::Question);
    EXPECT_EQ(shown->buttons, QMessageBox::Yes | QMessageBox::No);
  }
  SetMessageResponder(previous);
}

TEST(RealMessageBoxTest, ErrorAndInformationShowTheirIconWithOk) {
  TMsgResponder previous = SetMessageResponder(nullptr);
  const struct {
    void (*show)(const QString&);
    QMessageBox::Icon icon;
  } cases[] = {{ShowErrorBox, QMessageBox::Critical},
               {ShowInformationBox, QMessageBox::Information}};
  for (const auto& c : cases) {
    auto shown = AnswerNextBox(QMessageBox::Ok);
    c.show(QStringLiteral("Cannot open\n\rQMKSAFES.DAT"));
    EXPECT_EQ(shown->text, QStringLiteral("Cannot open\nQMKSAFES.DAT"));
    EXPECT_EQ(shown->icon, c.icon);
    EXPECT_EQ(shown->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }
  SetMessageResponder(previous);
}

// With no window active (a dialog has just closed), a box still belongs to the program's
// window, so that the window system keeps it above a window that stays on top.
TEST(RealMessageBoxTest, ABoxBelongsToTheVisibleWindowWhenNoneIsActive) {
  TMsgResponder previous = SetMessageResponder(nullptr);
  QWidget other;
  QWidget onTop;
  onTop.setWindowFlag(Qt::WindowStaysOnTopHint);
  other.show();
  onTop.show();
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  QWidget* owner = nullptr;
  QTimer::singleShot(0, [&owner] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return;
    owner = box->parentWidget();
    box->close();
  });
  ShowErrorBox(QStringLiteral("Destroy safe"));
  EXPECT_EQ(owner, &onTop);
  SetMessageResponder(previous);
}

// Before the program shows a window (a second start told that the folder is in use), the
// box has no window to belong to: it stays on top, above any other program's window that does.
TEST(RealMessageBoxTest, ABoxOfNoWindowStaysOnTop) {
  TMsgResponder previous = SetMessageResponder(nullptr);
  bool shown = false;
  bool onTop = false;
  QWidget* owner = nullptr;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return;
    shown = true;
    onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    owner = box->parentWidget();
    box->close();
  });
  ShowErrorBox(QStringLiteral("The folder is in use."));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(onTop);
  EXPECT_EQ(owner, nullptr);
  SetMessageResponder(previous);
}

}  // namespace
