#include "widgets/Anchors.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <vector>

namespace {

// One anchored control: its design geometry and the parent size it was designed for.
struct TAnchoredControl {
  QPointer<QWidget> control;
  unsigned anchors = 0;
  QRect design;
  QSize designParent;
  QRect placed;  // where it was put last; anything else means the program moved it
};

// The side of one axis: the control's start and length for a new parent length.
struct TAxisPlace {
  int start;
  int length;
};

TAxisPlace PlaceOnAxis(int start, int length, int designParent, int parent, bool nearAnchor,
                       bool farAnchor) {
  const int farDistance = designParent - (start + length);
  if (nearAnchor && farAnchor) return {start, std::max(0, parent - start - farDistance)};
  if (farAnchor) return {parent - farDistance - length, length};
  if (nearAnchor || designParent <= 0) return {start, length};
  const double centre = (start + length / 2.0) * parent / designParent;
  return {static_cast<int>(std::lround(centre - length / 2.0)), length};
}

// Lives as a child of the parent and places the parent's anchored controls at each resize.
class TAnchorKeeper : public QObject {
 public:
  explicit TAnchorKeeper(QWidget* parent)
      : QObject(parent), parent_(parent), lastParent_(parent->size()) {
    setObjectName(QStringLiteral("qmk_anchor_keeper"));
    parent->installEventFilter(this);
  }

  static TAnchorKeeper* Of(QWidget* parent, bool create) {
    auto* keeper = parent->findChild<TAnchorKeeper*>(QStringLiteral("qmk_anchor_keeper"),
                                                     Qt::FindDirectChildrenOnly);
    if (keeper == nullptr && create) keeper = new TAnchorKeeper(parent);
    return keeper;
  }

  void Add(QWidget* control, unsigned anchors) {
    TAnchoredControl* entry = Find(control);
    if (entry == nullptr) {
      controls_.push_back({control, anchors, {}, {}, {}});
      entry = &controls_.back();
    }
    entry->anchors = anchors;
    Record(*entry, parent_->size());
    lastParent_ = parent_->size();
  }

  void PlaceAll() {
    const QSize parentSize = parent_->size();
    std::erase_if(controls_, [](const TAnchoredControl& entry) { return entry.control.isNull(); });
    for (TAnchoredControl& entry : controls_) Place(entry, parentSize);
    lastParent_ = parentSize;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent_ && event->type() == QEvent::Resize) PlaceAll();
    return QObject::eventFilter(watched, event);
  }

 private:
  TAnchoredControl* Find(QWidget* control) {
    for (TAnchoredControl& entry : controls_) {
      if (entry.control == control) return &entry;
    }
    return nullptr;
  }

  void Record(TAnchoredControl& entry, QSize parentSize) {
    entry.design = entry.control->geometry();
    entry.designParent = parentSize;
    entry.placed = entry.design;
  }

  void Place(TAnchoredControl& entry, QSize parentSize) {
    // Moved by the program since we last placed it: that is its new design, made
    // for the parent size of that moment.
    if (entry.control->geometry() != entry.placed) Record(entry, lastParent_);
    const QRect& d = entry.design;
    const TAxisPlace x =
        PlaceOnAxis(d.x(), d.width(), entry.designParent.width(), parentSize.width(),
                    entry.anchors & akLeft, entry.anchors & akRight);
    const TAxisPlace y =
        PlaceOnAxis(d.y(), d.height(), entry.designParent.height(), parentSize.height(),
                    entry.anchors & akTop, entry.anchors & akBottom);
    entry.control->setGeometry(x.start, y.start, x.length, y.length);
    entry.placed = entry.control->geometry();
  }

  QWidget* parent_;
  QSize lastParent_;
  std::vector<TAnchoredControl> controls_;
};

}  // namespace

void SetAnchors(QWidget* control, unsigned anchors) {
  QWidget* parent = control->parentWidget();
  if (parent == nullptr) return;
  TAnchorKeeper::Of(parent, true)->Add(control, anchors);
}

void ApplyAnchors(QWidget* parent) {
  if (TAnchorKeeper* keeper = TAnchorKeeper::Of(parent, false)) keeper->PlaceAll();
}
