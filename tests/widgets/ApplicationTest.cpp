/*
 * Checks that an exception escaping from an event handler ends in one error box and that later
 * events are still delivered. A test object throws from its handler on request, events are posted
 * to it and sent at once, and a responder in place of the real boxes records what would be shown.
 */
#include "widgets/Application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <stdexcept>
#include <vector>

#include "widgets/MessageBoxes.h"

namespace {

// Throws from its event handler what the test asks for, and counts the events it saw.
class Thrower : public QObject {
 public:
  enum class What { Nothing, StdException, Other };
  What what = What::Nothing;
  int handled = 0;

  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    // Counted before the throw, so the total of 3 takes in the two events that failed.
    ++handled;
    if (what == What::StdException) throw std::runtime_error("Cannot write \"QMKSAFES.DAT\"");
    if (what == What::Other) throw 42;
    return true;
  }
};

TEST(ApplicationTest, EscapingExceptionIsShownAndTheProgramGoesOn) {
  // The exceptions are caught by the application object, so the test makes sense only under
  // TApplication.
  ASSERT_NE(dynamic_cast<TApplication*>(QCoreApplication::instance()), nullptr);
  std::vector<std::pair<TMsgKind, QString>> shown;
  TMsgResponder previous = SetMessageResponder([&shown](TMsgKind kind, const QString& text) {
    shown.emplace_back(kind, text);
    return TMsgAnswer::Ok;
  });

  Thrower thrower;
  thrower.what = Thrower::What::StdException;
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&thrower);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, TMsgKind::Error);
  EXPECT_EQ(shown[0].second, QStringLiteral("Cannot write \"QMKSAFES.DAT\""));

  thrower.what = Thrower::What::Other;
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&thrower);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].first, TMsgKind::Error);
  // A thrown int carries no message, so the test asks only for some text.
  EXPECT_FALSE(shown[1].second.isEmpty());

  // Events after the failures are delivered as usual.
  thrower.what = Thrower::What::Nothing;
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&thrower);
  EXPECT_EQ(thrower.handled, 3);
  EXPECT_EQ(shown.size(), 2u);
  SetMessageResponder(previous);
}

}  // namespace
